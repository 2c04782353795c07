// TTessivarHTTPClient: the presentation service's account request, one blocking POST (or GET) with an
// overall time-out, abortable from another thread.
#pragma once

#include "core/object.h"

#include <atomic>
#include <string>

class TTessivarHTTPClient : public TObject {
public:
    static constexpr int ResponseTimeoutMs = 15000;

    // A POST of Data, URL-encoded (a GET when Data is empty); answers the reply's body. Throws
    // THTTPClientException code 9 "HTTP client request error!" on a failure or after 15 s, and
    // TTessivarClientException code 18 with an empty message when aborted.
    std::string Request(const std::string& url, const std::string& data);
    // The same with Data already encoded; LogData is what the log shows of it.
    std::string RequestEncoded(const std::string& url, const std::string& encodedData,
                               const std::string& logData);
    // Any thread: the running request ends at once, a later one does not start.
    void Abort() { aborted_ = true; }
    bool Aborted() const { return aborted_; }

    // Letters, digits and "_=@!$&'()*-." stay, a blank becomes "+", every other byte "%XX".
    static std::string URLEncode(const std::string& text);
    // The same for one value of a form field: "=" and "&" are escaped too.
    static std::string URLEncodeValue(const std::string& text);

private:
    std::atomic<bool> aborted_{false};
};
