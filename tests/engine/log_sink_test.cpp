/*
 * Exercises the process-wide LogSink by logging through the free functions and recording what
 * registered listeners receive. The sink is a singleton, so the fixture turns echo off before a
 * test and afterwards removes the listeners added through listen() and turns echo back on. Without
 * that, lambdas holding references to a finished test's locals would stay registered. Escaping is
 * checked apart from the fixture, since it is a static call.
 */
#include "engine/log_sink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace quill {
namespace {

class LogSinkTest : public testing::Test {
protected:
    void SetUp() override { LogSink::instance().set_echo(false); }
    void TearDown() override {
        // Some ids were already removed by the test body, so remove_listener has to accept an id
        // that is no longer registered.
        for (int id : _ids) LogSink::instance().remove_listener(id);
        LogSink::instance().set_echo(true);
    }
    int listen(LogSink::Listener fn) {
        const int id = LogSink::instance().add_listener(std::move(fn));
        _ids.push_back(id);
        return id;
    }
    std::vector<int> _ids;
};

TEST_F(LogSinkTest, ListenersSeeLinesUntilRemoved) {
    std::vector<std::pair<LogLevel, std::string>> seen;
    const int id = listen([&](LogLevel l, std::string_view t) { seen.emplace_back(l, std::string(t)); });
    log_info("one");
    log_warning("two");
    log_error("three");
    LogSink::instance().remove_listener(id);
    log_info("unseen");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(LogLevel::Info, std::string("one")));
    EXPECT_EQ(seen[1], std::make_pair(LogLevel::Warning, std::string("two")));
    EXPECT_EQ(seen[2], std::make_pair(LogLevel::Error, std::string("three")));
}

TEST_F(LogSinkTest, ListenerThatLogsIsQueuedNotRecursed) {
    std::vector<std::string> seen;
    int depth = 0, max_depth = 0;
    listen([&](LogLevel, std::string_view t) {
        ++depth;
        // A direct nested call would raise depth to 2 here. Queuing holds "inner" back until the
        // callback for "outer" has returned, so the peak stays 1.
        max_depth = std::max(max_depth, depth);
        seen.emplace_back(t);
        if (t == "outer") log_info("inner");
        --depth;
    });
    log_info("outer");
    EXPECT_EQ(max_depth, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"outer", "inner"}));

    // One that logs on every line cannot loop for ever.
    seen.clear();
    listen([](LogLevel, std::string_view) { log_warning("again"); });
    log_info("start");
    // The first listener counts "start" plus the "again" lines; each delivery queues another until
    // MAX_QUEUED have been let through.
    EXPECT_EQ(seen.size(), 1u + LogSink::MAX_QUEUED);
    log_info("next");  // the sink still works afterwards
    // The allowance starts afresh for "next", adding another 1 + MAX_QUEUED to the earlier count.
    EXPECT_EQ(seen.size(), 2u + 2 * LogSink::MAX_QUEUED);
}

TEST_F(LogSinkTest, ListenersMayChangeTheListDuringDelivery) {
    int later_calls = 0, self_calls = 0;
    int self = 0;
    self = listen([&](LogLevel, std::string_view) {
        ++self_calls;
        // self is captured by reference because its id exists only once listen() has returned; the
        // lambda reads it when the first line arrives.
        LogSink::instance().remove_listener(self);
        listen([&](LogLevel, std::string_view) { ++later_calls; });
    });
    log_info("a");
    log_info("b");
    EXPECT_EQ(self_calls, 1);
    EXPECT_EQ(later_calls, 1);  // added during "a", so it sees "b" only
}

TEST_F(LogSinkTest, WritesFromManyThreadsAreSerialised) {
    std::atomic<int> inside{0}, overlaps{0}, total{0};
    listen([&](LogLevel, std::string_view t) {
        // fetch_add returns the earlier value, so anything but 0 means another thread is still
        // inside the listener.
        if (inside.fetch_add(1) != 0) ++overlaps;
        if (t.size() != 5) ++overlaps;
        ++total;
        inside.fetch_sub(1);
    });
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([i] {
            for (int k = 0; k < 2000; ++k) log_info(std::string(5, static_cast<char>('a' + i)));
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(total.load(), 8 * 2000);
    EXPECT_EQ(overlaps.load(), 0);
}

TEST(LogSinkEscape, ControlCharactersTable) {
    // The NUL case passes its length, as a plain literal would end at the zero byte. Valid UTF-8
    // and ordinary backslashes pass through unchanged, while stray bytes become \x escapes.
    const std::pair<std::string, std::string> cases[] = {
        {"plain text", "plain text"},
        {"line\nforged: ERROR", "line\\nforged: ERROR"},
        {"a\r\tb", "a\\r\\tb"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {std::string("nul\0!", 5), "nul\\x00!"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xC2\x85 \xC2\x9B", "c1 \\u0085 \\u009b"},
        {"bad \xFF\xC3", "bad \\xff\\xc3"},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80 C:\\x", "caf\xC3\xA9 \xF0\x9F\x98\x80 C:\\x"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(LogSink::escape_control(in), out) << testing::PrintToString(in);
    }
}

}  // namespace
}  // namespace quill
