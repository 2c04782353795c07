// The exception report: an exception and the current call stack as the text the log keeps.
#pragma once

#include <exception>
#include <string>

// "Program exception! \r\nStacktrace:\r\n\r\n", then "Exception class: <class>\r\nMessage: <text>\r\n"
// when Error is given, then one line a frame of the calling stack, separated by "\r\n".
std::string GetExceptionReport(const std::exception* error);
// The same for a caught exception of any kind.
std::string GetExceptionReport(const std::exception_ptr& error);
