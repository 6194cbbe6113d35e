/*
 * Performs one HTTPS request per call on a fresh libcurl easy handle. Through the SSL_CTX
 * callback, the handle's TLS context gets the token identity's certificate, its chain and the
 * private key loaded once at construction. Two callbacks collect headers and body into a Received
 * value on the stack, the headers keeping only the final response's block. The body is returned as
 * text or as bytes by its content type, and timeouts and transfer failures become
 * HTTPRequestError.
 */
#include "adapters/certificate_transport/pkcs11_http_client.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <mutex>

#include "adapters/certificate_transport/native_identity.h"
#include "adapters/certificate_transport/response_body.h"
#include "adapters/certificate_transport/token_private_key.h"
#include "common/ascii.h"
#include "common/log.h"
#include "config/settings.h"

namespace quorvel {
namespace {

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct Received {
    HTTPHeaders headers;
    std::string body;
};

// Returning anything other than size * count makes libcurl abort the transfer, so the whole chunk
// is always taken.
size_t append_body(char* data, size_t size, size_t count, void* target) {
    static_cast<Received*>(target)->body.append(data, size * count);
    return size * count;
}

std::string trimmed(std::string text) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return "";
    const size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

// libcurl calls this once per header line, including the status line and the blank line ending the
// block, which has no colon and is ignored; a repeated name gets its values joined, so two lines
// "X: a" and "X: b" give "a, b".
size_t take_header(char* data, size_t size, size_t count, void* target) {
    auto& headers = static_cast<Received*>(target)->headers;
    const std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        headers.clear();  // an interim answer (100 Continue) or a new one: only the last counts
    } else if (const size_t colon = line.find(':'); colon != std::string::npos) {
        const std::string name = trimmed(line.substr(0, colon));
        const std::string value = trimmed(line.substr(colon + 1));
        auto [it, inserted] = headers.emplace(name, value);
        if (!inserted) it->second += ", " + value;
    }
    return size * count;
}

// curl_global_init is not safe to race, so call_once runs it once, on the first request from any
// thread.
void global_init_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What each connection's TLS context gets: the identity, its key, and the extra trust.
struct TlsSetup {
    // The fields are references because the setup lives on perform's stack and is read only during
    // curl_easy_perform.
    const NativeIdentity& identity;
    EVP_PKEY* key;
    const std::optional<std::filesystem::path>& ca_file;
};

// libcurl calls this with the SSL_CTX before the handshake, and any return other than CURLE_OK
// fails the transfer with that code; add1 gives the context its own reference to each chain
// certificate.
CURLcode configure_tls(CURL*, void* ssl_ctx, void* setup_pointer) {
    const auto& setup = *static_cast<const TlsSetup*>(setup_pointer);
    auto* ctx = static_cast<SSL_CTX*>(ssl_ctx);
    if (SSL_CTX_use_certificate(ctx, setup.identity.certificate.get()) != 1) return CURLE_SSL_CERTPROBLEM;
    for (const auto& cert : setup.identity.chain)
        if (SSL_CTX_add1_chain_cert(ctx, cert.get()) != 1) return CURLE_SSL_CERTPROBLEM;
    // The key is set after the certificate because OpenSSL checks a private key against the
    // certificate already in the context.
    if (SSL_CTX_use_PrivateKey(ctx, setup.key) != 1) return CURLE_SSL_CERTPROBLEM;
    // Added to the store curl filled from the system's bundle, not instead of it.
    if (setup.ca_file && X509_STORE_load_file(SSL_CTX_get_cert_store(ctx), setup.ca_file->c_str()) != 1)
        return CURLE_SSL_CACERT_BADFILE;
    return CURLE_OK;
}

bool has_header(const HTTPHeaders& headers, const char* name) { return headers.find(name) != headers.end(); }

}  // namespace

Pkcs11HttpClient::Pkcs11HttpClient(std::shared_ptr<ICertificateIdentity> identity)
    : Pkcs11HttpClient(std::move(identity), Options{settings().ca_file}) {}

Pkcs11HttpClient::Pkcs11HttpClient(std::shared_ptr<ICertificateIdentity> identity, Options options)
    : identity_(std::move(identity)), options_(std::move(options)) {
    const NativeIdentity& native = identity_->get_native_identity();
    // Checked here so the TLS callback never gets a null certificate; the key is loaded once and
    // reused by every request.
    if (!native.certificate) throw CertificateNotFoundError("The identity's certificate cannot be read");
    key_ = pkcs11::load_private_key(native);
}

Pkcs11HttpClient::~Pkcs11HttpClient() = default;

HTTPResponse Pkcs11HttpClient::perform(const std::string& url, const std::string& method, const HTTPHeaders& headers,
                                       const std::optional<std::string>& data, std::chrono::milliseconds timeout) {
    log::debug("HTTP " + method + " " + url);
    global_init_once();
    // A new handle per request carries no connection or option state from one request into the
    // next.
    std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    if (!handle) throw HTTPRequestError("Request failed: could not start an HTTP transfer");
    CURL* h = handle.get();

    Received received;
    // Zeroed so that an empty first byte after a failure shows libcurl left no detailed text.
    char error_text[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str());
    // CUSTOMREQUEST only changes the verb sent; without NOBODY, libcurl would still wait for a
    // body after HEAD.
    if (method == "HEAD") curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    // Request threads must not be interrupted by signals for name-resolution timeouts.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_text);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, append_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, take_header);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &received);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // libcurl keeps only the address of tls, so it must stay alive until curl_easy_perform
    // returns.
    TlsSetup tls{identity_->get_native_identity(), key_.get(), options_.ca_file};
    curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, &configure_tls);
    curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, &tls);

    std::unique_ptr<curl_slist, ListDeleter> header_list;
    auto add_header = [&](const std::string& line) {
        // curl_slist_append may return a new head, so ownership is released for the call and
        // retaken from its result.
        header_list.reset(curl_slist_append(header_list.release(), line.c_str()));
    };
    for (const auto& [name, value] : headers) add_header(name + ": " + value);
    if (data && !data->empty()) {
        // The size is given, so a body with zero bytes inside is sent whole instead of being cut
        // at the first zero.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(data->size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, data->data());
        // Only the caller's content type goes out; and no waiting for a 100 Continue.
        if (!has_header(headers, "Content-Type")) add_header("Content-Type:");
        if (!has_header(headers, "Expect")) add_header("Expect:");
    }
    if (header_list) curl_easy_setopt(h, CURLOPT_HTTPHEADER, header_list.get());

    const CURLcode code = curl_easy_perform(h);
    // A timeout gets its own message; other failures prefer libcurl's detailed text over the
    // code's generic text, and OpenSSL's error queue is cleared so its entries do not carry into
    // later calls on this thread.
    if (code == CURLE_OPERATION_TIMEDOUT) throw HTTPRequestError("Request timed out");
    if (code != CURLE_OK) {
        const std::string reason = error_text[0] != '\0' ? std::string(error_text) : curl_easy_strerror(code);
        ERR_clear_error();
        throw HTTPRequestError("Request failed: " + reason);
    }

    long status = 0;
    // status stays 0 when no response code was received.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    HTTPResponse response;
    response.status_code = static_cast<int>(status);
    const auto type = received.headers.find("Content-Type");
    // The content type is read before the headers are moved into the response; without one, the
    // body is returned as bytes.
    response.body = pkcs11::response_body(std::move(received.body),
                                          type == received.headers.end() ? "" : type->second);
    response.headers = std::move(received.headers);
    return response;
}

}  // namespace quorvel
