// The pictures, cursors and data files carried inside the program, found by name without regard to case.
#pragma once

#include "core/records.h"

#include <string>
#include <vector>

struct TResourceEntry {
    std::string Name;
    std::string ValueType; // "PNG", "CUR", "JSON" or empty
    TBytes Data;
};

class TResourceList {
public:
    // Adds an entry; an entry of the same name and type found first keeps answering.
    void Add(std::string name, std::string valueType, TBytes data);
    // Puts Data in place of the entry of that name and type (any case), or adds it.
    void Replace(const std::string& name, const std::string& valueType, TBytes data);
    // The entry named Name (any case); with a value type, only an entry of that type. Null when none.
    const TResourceEntry* Find(const std::string& name, const std::string& valueType = std::string()) const;
    std::size_t Count() const { return entries_.size(); }
    // The entry at Index (0 to Count() - 1), in the order they were added.
    const TResourceEntry& At(std::size_t index) const { return entries_.at(index); }

private:
    std::vector<TResourceEntry> entries_;
};

// The program-wide list.
TResourceList& Resources();

// Adds every embedded entry to Resources(); later calls do nothing.
void RegisterEmbeddedResources();
