// JSON resource bundles: an object whose members are file names with base64 contents, plus a "weight".
#pragma once

#include "core/records.h"

#include <cstdint>
#include <string>

// Writes every member but "weight" as the file Folder + member name (Folder ends with a delimiter and is
// created first). A bundle that is no object writes nothing. Parse and file errors throw, and so does a
// member whose name leaves the folder ("../x", "/x", "a\\b"); the members before it stay written.
void ExtractResourceBundleStream(const TBytes& stream, const std::string& folder);
// The same for the embedded resource named ResourceName (folder and extension are ignored); throws
// std::runtime_error when there is none.
void ExtractResourceBundle(const std::string& resourceName, const std::string& folder);
// The bundle's "weight" + 1024; 0 when it has none.
std::int32_t GetResourceBundleWeight(const std::string& resourceName);
