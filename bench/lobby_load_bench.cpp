// Load on real lobby nodes from a client of our own: many sessions holding
// long polls at once, relay round trips at a steady rate on one node and
// across two nodes sharing a Redis, and relay sends over a kept connection
// against a new connection per request.
#include <benchmark/benchmark.h>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// gcc 12 takes the recycling allocator of Asio's coroutine frames for a
// mismatched new and delete once a coroutine lambda is inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using json = nlohmann::json;

// Microseconds on the steady clock. Its zero point is arbitrary, so a value means something only
// next to another one; relay messages carry it as text and are timed against it on arrival in this
// same process.
std::int64_t now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Lifts the soft limit to the hard one, which needs no privilege. Child processes inherit it, so
// calling this before Child::node raises the node's limit as well.
void raise_descriptor_limit() {
    rlimit r{};
    if (getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur < r.rlim_max) {
        r.rlim_cur = r.rlim_max;
        setrlimit(RLIMIT_NOFILE, &r);
    }
}

std::size_t descriptor_limit() {
    rlimit r{};
    return getrlimit(RLIMIT_NOFILE, &r) == 0 ? std::size_t(r.rlim_cur) : 1024;
}

// A child process: a lobby node (its port read from its first line) or a redis-server.
struct Child {
    // Above zero while this object has a process to stop; -1 before a start, after stop() and
    // after being moved from.
    pid_t pid = -1;
    // Stays 0 if the start failed, which is what callers test.
    unsigned short port = 0;

    // Starts the node on port 0, so the system picks a free port, and learns the number from the
    // first line the node prints. That read also waits until the node has got as far as printing.
    static Child node(std::vector<std::string> args) {
        Child c;
        std::string exe = std::string(QUILL_BINARY_DIR) + "/quill-lobby";
        args.insert(args.begin(), exe);
        args.insert(args.end(), {"--port", "0", "--bind", "127.0.0.1"});
        int out[2];
        if (pipe(out) != 0) return c;
        c.pid = fork();
        // In the child: standard output goes into the pipe, and argv points into the strings of
        // args and ends with a null as execv wants. If execv returns it has failed, and _exit
        // leaves without running the parent's exit handlers or flushing its copied buffers.
        if (c.pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        // The parent must drop its own write end, or the read below would never see the end of the
        // pipe when the child dies before printing a line.
        close(out[1]);
        std::string line;
        char ch;
        while (read(out[0], &ch, 1) == 1 && ch != '\n') line.push_back(ch);
        close(out[0]);
        // The port is whatever follows the last colon, so a line ending in ":40123" gives 40123; a
        // line with no colon leaves the port at 0.
        auto colon = line.rfind(':');
        if (colon != std::string::npos) c.port = static_cast<unsigned short>(std::atoi(line.c_str() + colon + 1));
        return c;
    }
    static Child redis(const std::string& dir) {
        Child c;
        if (!std::filesystem::exists("/usr/bin/redis-server")) return c;
        // The port is derived from our process id and lies between 21000 and 40999: process 54321
        // gives 21000 + 14321 = 35321. Two runs at once will thus usually get different ports.
        c.port = static_cast<unsigned short>(21000 + getpid() % 20000);
        std::string port = std::to_string(c.port);
        c.pid = fork();
        if (c.pid == 0) {
            int null = ::open("/dev/null", O_WRONLY);
            dup2(null, 1);
            // An empty save rule and appendonly off keep Redis in memory, so disk writes don't
            // disturb the timings.
            execl("/usr/bin/redis-server", "redis-server", "--port", port.c_str(), "--bind", "127.0.0.1", "--save", "",
                  "--appendonly", "no", "--dir", dir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Nothing is read back from Redis here, so it gets a fixed 300 ms to start listening
        // before a node is given its address.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return c;
    }
    ~Child() { stop(); }
    void stop() {
        // The test matters beyond skipping empty objects: kill with -1 would signal every process
        // we may signal. waitpid blocks until the child is gone and reaps it, and resetting pid
        // afterwards makes a second call harmless.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
    Child() = default;
    // Clearing the source's pid leaves one owner; otherwise the moved-from object's destructor
    // would stop a process that is still in use, for instance when a vector of nodes grows.
    Child(Child&& o) noexcept : pid(o.pid), port(o.port) { o.pid = -1; }
    Child& operator=(Child&& o) noexcept {
        if (this != &o) {
            // The process held so far is ended before the new one is taken over, since its pid
            // would be lost.
            stop();
            pid = o.pid;
            port = o.port;
            o.pid = -1;
        }
        return *this;
    }

    // Resident memory in MB and CPU seconds used so far.
    double rss_mb() const {
        std::ifstream f("/proc/" + std::to_string(pid) + "/status");
        std::string key;
        // Reads the first word of each line and throws the rest away, using key as scratch space,
        // until VmRSS turns up. The kernel gives it in kB, so 51200 returns 50; a process that is
        // gone returns 0.
        while (f >> key) {
            if (key == "VmRSS:") {
                double kb = 0;
                f >> kb;
                return kb / 1024.0;
            }
            std::getline(f, key);
        }
        return 0;
    }
    double cpu_seconds() const {
        std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
        std::string s((std::istreambuf_iterator<char>(f)), {});
        // The second field is the program's name in brackets and may itself hold spaces or
        // brackets, so counting starts after the last closing one. The first word read there is
        // field 3.
        auto close_paren = s.rfind(')');
        std::istringstream rest(s.substr(close_paren + 2));
        std::string field;
        double utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14) utime = std::atof(field.c_str());
            if (i == 15) stime = std::atof(field.c_str());
        }
        // Fields 14 and 15 are user and system time in clock ticks: 250 and 50 ticks at 100 a
        // second make 3 seconds.
        return (utime + stime) / double(sysconf(_SC_CLK_TCK));
    }
};

// The process id in the name keeps two runs apart. The benchmarks remove the directory at the end
// of a complete run.
std::string temp_dir() {
    auto d = std::filesystem::temp_directory_path() / ("quill-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d.string();
}

// One keep-alive connection of a simulated player.
struct Conn {
    beast::tcp_stream stream;
    // Belongs to the connection and not to a request, because a read may take in bytes beyond the
    // current response and the next read needs them.
    beast::flat_buffer buffer;
    // Empty until the player has registered; from then on post() adds it to each body.
    std::string token;
    explicit Conn(asio::any_io_executor ex) : stream(ex) {}

    asio::awaitable<void> open(unsigned short port) {
        co_await stream.async_connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), asio::use_awaitable);
        // Without this, small requests could wait in the kernel for an earlier acknowledgement,
        // and that delay would show up as latency.
        stream.socket().set_option(tcp::no_delay(true));
    }
    // Sends one request and waits for its answer, so a connection carries one request at a time
    // and a held poll blocks it. Network errors are thrown to the calling coroutine.
    asio::awaitable<json> post(const char* script, json body) {
        if (!token.empty()) body["token"] = token;
        http::request<http::string_body> req{http::verb::post, std::string("/stcserver/") + script + ".php", 11};
        req.set(http::field::host, "localhost");
        req.set(http::field::content_type, "application/json");
        req.keep_alive(true);
        req.body() = body.dump();
        req.prepare_payload();
        co_await http::async_write(stream, req, asio::use_awaitable);
        http::response<http::string_body> res;
        co_await http::async_read(stream, buffer, res, asio::use_awaitable);
        // Parsing doesn't throw: a body that isn't JSON comes back as a discarded value. The
        // callers' value() then throws on it, so in the session coroutines it ends up in the same
        // catch as a lost connection.
        co_return json::parse(res.body(), nullptr, false);
    }
};

// Limits set far above what these loads reach, so the benchmarks measure the node's work and not
// its refusals. Each benchmark copies the list and adds its storage options.
const std::vector<std::string> OPEN_LIMITS{"--rate-addr",       "1000000", "--rate-register", "1000000",
                                           "--rate-session",    "100000",  "--max-players",   "100000",
                                           "--session-timeout", "600"};

// Sessions that each hold a lobby chat poll; one chat line then wakes them all.
void BM_HeldPolls(benchmark::State& state) {
    raise_descriptor_limit();
    const int n = int(state.range(0));
    // One descriptor per session and a hundred to spare: 10,000 sessions need a limit of at least
    // 10,100.
    if (descriptor_limit() < std::size_t(n) + 100) {
        state.SkipWithError("the descriptor limit is below the number of sessions");
        return;
    }
    std::string dir = temp_dir();
    for (auto _ : state) {
        auto args = OPEN_LIMITS;
        args.insert(args.end(), {"--db", dir + "/held.sqlite"});
        // A database left by an earlier pass would bring its old players and messages into this
        // one.
        std::filesystem::remove(dir + "/held.sqlite");
        Child node = Child::node(args);
        if (!node.port) {
            state.SkipWithError("the node did not start");
            return;
        }
        asio::io_context io(1);
        // Changed on the thread that runs io and read by this one while it waits, hence atomic.
        // The coroutines hold references to them, so the loop thread has to be joined before this
        // scope ends.
        std::atomic<int> registered{0}, holding{0}, delivered{0}, failed{0};
        std::atomic<bool> stopping{false};
        std::atomic<std::int64_t> last_delivery{0};
        // The coroutine reaches its captures through this closure, which must therefore outlive
        // every session; the join further down sees to that. The index is a parameter, so each
        // session has its own copy.
        auto session = [&](int i) -> asio::awaitable<void> {
            Conn c(co_await asio::this_coro::executor);
            try {
                co_await c.open(node.port);
                json join = {{"action", "register"}, {"nick", "Poller" + std::to_string(i)}, {"version", 1}};
                auto r = co_await c.post("lobby", std::move(join));
                c.token = r.value("token", "");
                // Thrown so that a refused registration is counted in the same place as a failed
                // connection.
                if (c.token.empty()) throw std::runtime_error("register");
                ++registered;
                std::int64_t since = 0;
                while (!stopping) {
                    // Raised before the request is sent, so it includes polls still on their way
                    // to the node; the second of sleep before the measurements gives those time to
                    // arrive.
                    ++holding;
                    json ask = {{"action", "poll"}, {"room", 0}, {"since", since}, {"wait", 15}};
                    auto p = co_await c.post("chat", std::move(ask));
                    --holding;
                    // Keeps the old position when the answer has none, so the next poll carries on
                    // from the same place.
                    since = p.value("last", since);
                    if (!p["messages"].empty()) {
                        // Counts answers that carry messages, not the messages in them, which lets
                        // it be compared with the number of held polls.
                        ++delivered;
                        last_delivery = now_us();
                    }
                }
            } catch (const std::exception&) {
                // Stopping the node ends every session; only the earlier ends count.
                if (!stopping) ++failed;
            }
        };
        auto spawner = [&]() -> asio::awaitable<void> {
            asio::steady_timer t(co_await asio::this_coro::executor);
            for (int i = 0; i < n; ++i) {
                asio::co_spawn(io, session(i), asio::detached);
                // A few hundred connecting at a time keeps within the listen backlog.
                while (i + 1 - registered - failed > 200) {
                    // Waits while more than 200 sessions are started but neither registered nor
                    // failed; failures are subtracted so that a refusing node can't stall the
                    // spawner.
                    t.expires_after(std::chrono::milliseconds(2));
                    co_await t.async_wait(asio::use_awaitable);
                }
            }
        };
        auto t_setup = std::chrono::steady_clock::now();
        asio::co_spawn(io, spawner(), asio::detached);
        // Started after the spawner is queued, because run() returns at once when it has no work.
        std::thread loop([&] { io.run(); });
        // Bounded: a node that cannot take them all is measured as it stands.
        auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        // Failed sessions count towards the total, as they will never hold a poll and would
        // otherwise use up the whole three minutes.
        while (holding + failed < n && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        double setup = std::chrono::duration<double>(std::chrono::steady_clock::now() - t_setup).count();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        double cpu0 = node.cpu_seconds();
        std::this_thread::sleep_for(std::chrono::seconds(4));
        // Processor seconds per second while the sessions just wait: 0.2 s used in the 4 s gives
        // 0.05, a twentieth of one core.
        double cpu_hold = (node.cpu_seconds() - cpu0) / 4.0;
        int held = holding;
        double rss = node.rss_mb();

        // One line in the lobby chat answers every held poll.
        std::int64_t t_send = now_us();
        // A context of its own, run on this thread: run() returns when the announcer has its
        // answer, while the sessions go on in the other thread.
        asio::io_context io2;
        asio::co_spawn(
            io2,
            [&]() -> asio::awaitable<void> {
                Conn c(co_await asio::this_coro::executor);
                co_await c.open(node.port);
                json join = {{"action", "register"}, {"nick", "Announcer"}, {"version", 1}};
                auto r = co_await c.post("lobby", std::move(join));
                c.token = r.value("token", "");
                json line = {{"action", "send"}, {"room", 0}, {"text", "hello all"}};
                co_await c.post("chat", std::move(line));
            },
            asio::detached);
        io2.run();
        // Waits at most 1000 times 10 ms, ten seconds, so a session that is never woken lowers the
        // count and doesn't hang the run.
        for (int i = 0; i < 1000 && delivered < held; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Runs from before the announcer connects to the last answer seen, so its connection and
        // registration are part of the figure.
        double fanout_ms = double(last_delivery - t_send) / 1000.0;
        int got = delivered;
        // The flag goes up first so that the errors caused by stopping the node aren't counted as
        // failures. The node must stop before the join: that breaks the open polls, and only when
        // the sessions have ended does run() return.
        stopping = true;
        node.stop();
        loop.join();

        state.counters["sessions"] = n;
        state.counters["held"] = held;
        state.counters["failed"] = double(failed.load());
        state.counters["node_rss_mb"] = rss;
        state.counters["node_cpu_while_held"] = cpu_hold;
        state.counters["setup_s"] = setup;
        state.counters["woken"] = got;
        state.counters["fanout_ms"] = fanout_ms;
    }
    std::filesystem::remove_all(dir);
}
// One iteration is a complete run with its own node. Real time is used because the work happens in
// other threads and processes and this thread mostly sleeps.
BENCHMARK(BM_HeldPolls)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Relay messages from each room's host to its guest at a steady total rate;
// the guest holds its relay poll and times each message from its send.
void BM_RelayRoundTrip(benchmark::State& state) {
    raise_descriptor_limit();
    const int nodes = int(state.range(0));
    const int rate = int(state.range(1));
    const int rooms = 50;
    const double seconds = 5;
    std::string dir = temp_dir();
    for (auto _ : state) {
        // Declared before the nodes and so destroyed after them: the nodes stop while their Redis
        // is still up.
        Child redis;
        std::vector<Child> node_list;
        auto args = OPEN_LIMITS;
        if (nodes > 1) {
            redis = Child::redis(dir);
            if (!redis.port) {
                state.SkipWithError("redis-server is not installed");
                return;
            }
            args.insert(args.end(), {"--redis", "127.0.0.1:" + std::to_string(redis.port)});
            for (int i = 0; i < nodes; ++i) node_list.push_back(Child::node(args));
        } else {
            std::filesystem::remove(dir + "/relay.sqlite");
            args.insert(args.end(), {"--db", dir + "/relay.sqlite"});
            node_list.push_back(Child::node(args));
        }
        for (auto& nd : node_list)
            if (!nd.port) {
                state.SkipWithError("a node did not start");
                return;
            }
        // With one node both ports are the same. With two, hosts talk to the first and guests to
        // the second, so each relayed message has to cross between them.
        unsigned short host_port = node_list.front().port, guest_port = node_list.back().port;
        asio::io_context io(1);
        std::vector<std::int64_t> latencies;
        std::atomic<int> ready{0}, failed{0};
        // A plain integer is enough, as it is changed on the loop thread and read after the join;
        // the same goes for latencies.
        std::int64_t sent = 0;
        bool stopping = false;
        std::int64_t t_end = 0;
        auto room_pair = [&](int k) -> asio::awaitable<void> {
            auto ex = co_await asio::this_coro::executor;
            // The guest needs two connections: one is tied up by the held relay poll, and the
            // other stays free to accept the challenge and finish the game. Both use the guest's
            // one token.
            Conn host(ex), guest(ex), guest_poll(ex);
            try {
                co_await host.open(host_port);
                co_await guest.open(guest_port);
                co_await guest_poll.open(guest_port);
                json host_join = {{"action", "register"}, {"nick", "Host" + std::to_string(k)}, {"version", 1}};
                auto h = co_await host.post("lobby", std::move(host_join));
                json guest_join = {{"action", "register"}, {"nick", "Guest" + std::to_string(k)}, {"version", 1}};
                auto g = co_await guest.post("lobby", std::move(guest_join));
                host.token = h.value("token", "");
                guest.token = guest_poll.token = g.value("token", "");
                json challenge = {{"action", "challenge"},
                                  {"target", "Guest" + std::to_string(k)},
                                  {"seed", 1 + k},
                                  {"test", 0}};
                auto ch = co_await host.post("lobby", std::move(challenge));
                int id = ch["room"].value("id", 0);
                json accept = {{"action", "accept"}, {"room", id}};
                co_await guest.post("lobby", std::move(accept));
                ++ready;
                // The guest's poll loop runs beside the host's sends.
                asio::co_spawn(
                    ex,
                    [&, id, gp = &guest_poll]() -> asio::awaitable<void> {
                        // Position in the room's messages, taken from each answer so that the next
                        // poll asks for newer ones.
                        std::int64_t since = 0;
                        while (!stopping && now_us() < t_end + 10'000'000) {
                            json ask = {{"action", "poll"}, {"room", id}, {"since", since}, {"wait", 15}};
                            auto p = co_await gp->post("relay", std::move(ask));
                            since = p.value("last", since);
                            std::int64_t t = now_us();
                            // The message text is the sender's clock reading, so the difference is
                            // the latency in microseconds: sent at 1,000,000 and seen at 1,004,500
                            // gives 4500, or 4.5 ms.
                            for (auto& m : p["msgs"]) latencies.push_back(t - std::atoll(m.value("data", "0").c_str()));
                            if (p.value("status", "") == "closed") break;
                        }
                    },
                    asio::detached);
                asio::steady_timer timer(ex);
                // Rooms wait here for one another, so that registrations and challenges don't mix
                // with the timed messages. Failed rooms are counted too, and t_end bounds the
                // wait.
                while (ready + failed < rooms && now_us() < t_end) {
                    timer.expires_after(std::chrono::milliseconds(5));
                    co_await timer.async_wait(asio::use_awaitable);
                }
                // The total rate is shared among the rooms: 50 rooms at 2000 a second give 25,000
                // us between a room's sends, or 40 a second from each.
                auto period = std::chrono::microseconds(std::int64_t(1e6 * rooms / rate));
                // Spreads the rooms evenly over one period so they don't all send at once: at
                // 25,000 us room 1 starts 500 us after room 0, and room 49 starts 24.5 ms after
                // it.
                auto next = std::chrono::steady_clock::now() + std::chrono::microseconds(k * period.count() / rooms);
                std::int64_t batch = 0;
                while (now_us() < t_end) {
                    timer.expires_at(next);
                    co_await timer.async_wait(asio::use_awaitable);
                    // Advances from the planned time and not from now, so a late send is followed
                    // by shorter waits and the rate is made up again.
                    next += period;
                    json send = {{"action", "send"},
                                 {"room", id},
                                 {"batch", ++batch},
                                 {"msgs", json::array({{{"kind", "t"}, {"data", std::to_string(now_us())}}})}};
                    co_await host.post("relay", std::move(send));
                    // Reached after the node's answer, so a send that fails isn't counted.
                    ++sent;
                }
                // Closing the room ends the guest's poll.
                json finish = {{"action", "finish"}, {"room", id}, {"winner", "host"}, {"reason", "left"}};
                co_await guest.post("lobby", std::move(finish));
                // The poll loop uses guest_poll, which lives in this coroutine's frame. The pause
                // keeps the frame alive while that loop receives the closing answer.
                timer.expires_after(std::chrono::seconds(2));
                co_await timer.async_wait(asio::use_awaitable);
            } catch (const std::exception&) {
                ++failed;
            }
        };
        // Eight seconds from now: the five of load and three allowed for set-up. It must be set
        // before the rooms are started, as they compare the clock with it.
        t_end = now_us() + std::int64_t(seconds * 1e6) + 3'000'000;
        for (int k = 0; k < rooms; ++k) asio::co_spawn(io, room_pair(k), asio::detached);
        std::thread loop([&] { io.run(); });
        loop.join();
        stopping = true;
        std::sort(latencies.begin(), latencies.end());
        // Needs the sorted list. The position is cut down to a whole index: with 10 samples the
        // median is 0.5 * 9 = 4.5, so index 4, the fifth smallest. No samples give 0.
        auto pct = [&](double p) {
            return latencies.empty() ? 0.0 : double(latencies[std::size_t(p * double(latencies.size() - 1))]) / 1000.0;
        };
        state.counters["nodes"] = nodes;
        state.counters["msgs"] = double(latencies.size());
        // Divided by the whole eight seconds, set-up included, so it reads below the rate asked
        // for: one second of set-up at 2000 a second leaves 14,000 sends, shown as 1750.
        state.counters["rate_per_s"] = double(sent) / (seconds + 3);
        state.counters["p50_ms"] = pct(0.5);
        state.counters["p99_ms"] = pct(0.99);
        state.counters["max_ms"] = pct(1.0);
        state.counters["failed"] = double(failed.load());
    }
    std::filesystem::remove_all(dir);
}
// The arguments are the number of nodes and the total messages per second. The first two differ
// only in the nodes, which shows the cost of crossing; the last shows two nodes under light load.
BENCHMARK(BM_RelayRoundTrip)
    ->Args({1, 2000})
    ->Args({2, 2000})
    ->Args({2, 200})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// Relay sends one at a time, over one kept connection (as the game's relay
// link does) or over a new connection each (the reference).
void BM_RelaySend(benchmark::State& state) {
    const bool fresh = state.range(0) == 1;
    std::string dir = temp_dir();
    auto args = OPEN_LIMITS;
    std::filesystem::remove(dir + "/send.sqlite");
    args.insert(args.end(), {"--db", dir + "/send.sqlite"});
    // One node serves the whole timing loop, so starting it isn't part of a send.
    Child node = Child::node(args);
    if (!node.port) {
        state.SkipWithError("the node did not start");
        return;
    }
    asio::io_context io(1);
    // Filled in by the coroutine below through references; they are ready when io.run() returns.
    int room = 0;
    std::string token;
    asio::co_spawn(
        io,
        [&]() -> asio::awaitable<void> {
            auto ex = co_await asio::this_coro::executor;
            Conn h(ex), g(ex);
            co_await h.open(node.port);
            co_await g.open(node.port);
            json host_join = {{"action", "register"}, {"nick", "Sender"}, {"version", 1}};
            h.token = (co_await h.post("lobby", std::move(host_join)))["token"];
            json guest_join = {{"action", "register"}, {"nick", "Taker"}, {"version", 1}};
            g.token = (co_await g.post("lobby", std::move(guest_join)))["token"];
            json challenge = {{"action", "challenge"}, {"target", "Taker"}, {"seed", 5}, {"test", 0}};
            auto ch = co_await h.post("lobby", std::move(challenge));
            room = ch["room"].value("id", 0);
            json accept = {{"action", "accept"}, {"room", room}};
            co_await g.post("lobby", std::move(accept));
            // The host's connection ends with this coroutine, but its token is sent in the body of
            // each request and works from other connections.
            token = h.token;
        },
        asio::detached);
    io.run();
    tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), node.port);
    // The calls on it are blocking ones, so the context doesn't have to be run again for them.
    beast::tcp_stream kept(io);
    beast::flat_buffer buffer;
    if (!fresh) kept.connect(ep);
    std::int64_t batch = 0;
    for (auto _ : state) {
        json body{{"action", "send"},
                  {"token", token},
                  {"room", room},
                  {"batch", ++batch},
                  {"msgs",
                   json::array({{{"kind", "cmd"}, {"data", "move 12 40 17"}}, {{"kind", "ping"}, {"data", "1"}}})}};
        http::request<http::string_body> req{http::verb::post, "/stcserver/relay.php", 11};
        req.set(http::field::host, "localhost");
        req.set(http::field::content_type, "application/json");
        // The fresh variant asks the node to close after answering, while the kept one relies on
        // the connection staying open for the next pass.
        req.keep_alive(!fresh);
        req.body() = body.dump();
        req.prepare_payload();
        http::response<http::string_body> res;
        if (fresh) {
            beast::tcp_stream once(io);
            // Connecting is inside the timed loop on purpose, since it is the cost being compared.
            once.connect(ep);
            http::write(once, req);
            http::read(once, buffer, res);
            // Shutting down may fail if the node has already closed its side; with an error code
            // that is ignored and not thrown.
            boost::system::error_code ec;
            once.socket().shutdown(tcp::socket::shutdown_both, ec);
        } else {
            http::write(kept, req);
            http::read(kept, buffer, res);
        }
        // A plain text search costs less than parsing the answer, so little of the client's own
        // work enters the time. A refused send would otherwise be timed as if it had been relayed.
        if (res.body().find("\"ok\":true") == std::string::npos) {
            state.SkipWithError("a send was refused");
            break;
        }
    }
    // One item is one request, although each carries two messages.
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RelaySend)->ArgName("fresh")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
