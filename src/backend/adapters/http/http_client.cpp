/*
 * A thin synchronous HTTP client on libcurl. Each call creates and frees its own easy handle after
 * curl's global setup has run once. perform builds the URL with its encoded query, applies the
 * request's options, collects the body in memory, and returns either the status and body or a
 * failure message. form_body and full_url use a handle only to percent-encode.
 */
#include "adapters/http/http_client.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace quorvel::net {
namespace {

void global_init_once() {
    static std::once_flag once;
    // call_once makes the global setup run a single time, even when the first requests come from
    // several threads at once.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t append_body(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    // Returning the full byte count tells curl the chunk was taken; any other value would abort
    // the transfer.
    return size * count;
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

std::string escaped(CURL* handle, const std::string& text) {
    char* out = curl_easy_escape(handle, text.c_str(), static_cast<int>(text.size()));
    // If escaping fails, the text is used unescaped.
    if (out == nullptr) return text;
    std::string result(out);
    curl_free(out);
    return result;
}

std::string url_with_query(CURL* handle, const HttpRequest& request) {
    std::string url = request.url;
    char separator = url.find('?') == std::string::npos ? '?' : '&';
    for (const auto& [key, value] : request.query) {
        url += separator;
        url += escaped(handle, key) + "=" + escaped(handle, value);
        separator = '&';
    }
    return url;
}

}  // namespace

std::string form_body(const std::vector<std::pair<std::string, std::string>>& fields) {
    global_init_once();
    std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    std::string body;
    for (const auto& [key, value] : fields) {
        if (!body.empty()) body += '&';
        body += escaped(handle.get(), key) + "=" + escaped(handle.get(), value);
    }
    return body;
}

std::string full_url(const HttpRequest& request) {
    global_init_once();
    std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    return url_with_query(handle.get(), request);
}

HttpOutcome perform(const HttpRequest& request) {
    global_init_once();
    std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    if (!handle) return HttpFailure{"could not start an HTTP transfer"};
    CURL* h = handle.get();

    const std::string url = url_with_query(h, request);
    std::string body;
    char error_text[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    // The method is sent exactly as written.
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    // A HEAD request needs NOBODY; otherwise curl would wait for a body that never comes.
    if (request.method == "HEAD") curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, append_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_text);
    // Request threads must not be interrupted by signals for name-resolution timeouts.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // The limit covers the whole exchange, and a zero timeout means curl sets no limit at all.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, request.follow_redirects ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");  // any encoding curl can undo
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Quorvel");

    std::unique_ptr<curl_slist, ListDeleter> headers;
    auto add_header = [&](const std::string& line) {
        // The list stays owned by the unique_ptr across appends and is freed whichever way the
        // function returns.
        headers.reset(curl_slist_append(headers.release(), line.c_str()));
    };
    for (const auto& [name, value] : request.headers) add_header(name + ": " + value);
    if (request.body) {
        // Content-Type is added only when a body is sent.
        add_header("Content-Type: " + request.content_type);
        // curl does not copy the body, so it must live until perform returns; the caller's request
        // provides that.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body->data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    }
    if (headers) curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

    const CURLcode code = curl_easy_perform(h);
    if (code != CURLE_OK) {
        // curl's detailed message is preferred over the generic text for the error code.
        std::string message = error_text[0] != '\0' ? std::string(error_text) : curl_easy_strerror(code);
        return HttpFailure{std::move(message)};
    }
    HttpReply reply;
    // The status is taken from the last response, which is the final one after any redirects.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply.status);
    reply.body = std::move(body);
    return reply;
}

}  // namespace quorvel::net
