// How the operating system names itself for the log.
#pragma once

#include <string>

// "<system>.<release>" as uname reports it, for instance "Linux.6.1.0-18-amd64".
std::string GetOSVersionString();

// The product name of the operating system (PRETTY_NAME of os-release), or the empty text. A read
// error is logged as 'GetRegistryOSVersion error: "<message>"' without sender.
std::string GetRegistryOSVersion(const std::string& osReleasePath = std::string());
