#include "publish/tessivar_http_client.h"

#include "core/format.h"
#include "core/logger.h"
#include "net/http_client.h"
#include "net/url_encoding.h"
#include "publish/tessivar_exceptions.h"


namespace {

constexpr const char* FormContentType = "Content-Type: application/x-www-form-urlencoded";

std::string Encode(const std::string& text, const char* kept) {
    return PercentEncode(text, kept, true);
}

} // namespace

std::string TTessivarHTTPClient::URLEncode(const std::string& text) {
    return Encode(text, "_=@!$&'()*-.");
}

std::string TTessivarHTTPClient::URLEncodeValue(const std::string& text) {
    return Encode(text, "_@!$'()*-.");
}

std::string TTessivarHTTPClient::Request(const std::string& url, const std::string& data) {
    const std::string encoded = URLEncode(data);
    return RequestEncoded(url, encoded, encoded);
}

std::string TTessivarHTTPClient::RequestEncoded(const std::string& url, const std::string& encodedData,
                                                const std::string& logData) {
    if (aborted_) {
        throw TTessivarClientException(tecAborted, "");
    }
    TLHTTPClient client;
    const bool post = !encodedData.empty();
    client.SetMethod(post ? TLHTTPClient::hmPost : TLHTTPClient::hmGet);
    std::string remaining = encodedData;
    if (post) {
        client.SetContentLength(static_cast<std::int64_t>(encodedData.size()));
        client.AddExtraHeader(FormContentType);
        client.OnCanWrite = [&remaining](char* buffer, int size) {
            const std::size_t piece = std::min(remaining.size(), static_cast<std::size_t>(size));
            remaining.copy(buffer, piece);
            remaining.erase(0, piece);
            return static_cast<int>(piece);
        };
    }
    client.SetURL(url);
    std::string host, uri;
    std::uint16_t port = 80;
    TLHTTPClient::DecomposeURL(url, host, uri, port);
    client.SetTotalTimeout(ResponseTimeoutMs);
    client.SetAbortFlag(&aborted_);

    int status = 1;
    std::string response;
    client.OnInput = [&response](const char* buffer, int size) {
        response.append(buffer, static_cast<std::size_t>(size));
        return size;
    };
    client.OnDoneInput = [&status] { status = 3; };
    client.OnError = [&status, &response](const std::string&) {
        response.clear();
        status = 2;
    };
    Log(this, FORMAT("Sending HTTP Request: Host: %s, URI: %s, method: %d, DataType: %s, Data: %s", host, uri,
                     post ? 2 : 1, post ? std::string(FormContentType) : std::string(), logData));
    client.SendRequest();
    while (client.CallAction()) {
    }
    if (client.TimedOut()) {
        Log(this, "HTTP Response timeout");
        status = 2;
    }
    if (aborted_) {
        throw TTessivarClientException(tecAborted, "");
    }
    if (status != 3) {
        throw THTTPClientException(tecHTTPRequest, "HTTP client request error!");
    }
    return response;
}
