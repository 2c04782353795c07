#include "net/url_encoding.h"

#include <curl/curl.h>

#include <cctype>
#include <mutex>

std::string PercentEncode(const std::string& text, const std::string& kept, bool spaceAsPlus) {
    static const char* hex = "0123456789ABCDEF";
    std::string encoded;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || (c != 0 && kept.find(ch) != std::string::npos)) {
            encoded += ch;
        } else if (c == ' ' && spaceAsPlus) {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 0x0F];
        }
    }
    return encoded;
}

void CurlGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
