#pragma once
#include <memory>
#include <vector>

#include "engine/http.h"

namespace quill {

// Http over libcurl's multi interface, driven by poll() once a frame: no
// thread, no blocking call. One-shot requests share one multi handle and
// never reuse a connection; each link has a multi handle of its own, whose
// connection cache of one is the link's keep-alive connection.
class CurlHttp : public Http {
public:
    CurlHttp();
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    HttpTicket post(HttpRequest request, HttpCallback done) override;
    std::unique_ptr<HttpLink> open_link() override;
    void poll() override;

    // Requests under way, on every multi handle, for tests.
    int pending() const;

    struct Multi;
    struct Registry {
        std::vector<Multi*> multis;
    };

private:
    std::unique_ptr<Multi> _one_shots;
    std::shared_ptr<Registry> _registry;
};

}  // namespace quill
