// The language files: GNU gettext PO files read into entries found by identifier, and MO catalogues.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One entry of a PO file.
struct TPOFileItem {
    std::int32_t Tag = 0;
    std::string Comments; // comment lines joined with "\r\n"
    std::string IdentifierLow;
    std::string SourceText;
    std::string Translation;
    std::string Flags;
    std::string PreviousID;
    std::string Context;
};

class TPOFile {
public:
    // Reads the PO file FileName; with AllEntries off, entries without a translation are not kept.
    // Throws std::runtime_error when the file cannot be read.
    TPOFile(const std::string& fileName, bool allEntries);
    // Reads PO text.
    static std::unique_ptr<TPOFile> FromText(const std::string& text, bool allEntries);

    // The translation of the entry with that identifier (any case), SourceText when there is none.
    // Flags such as "fuzzy" are not looked at.
    std::string Translate(const std::string& identifier, const std::string& sourceText) const;
    // The first line of the source text of the entry with that identifier, as the reference index
    // holds it; empty when it has none.
    std::string FindSourceText(const std::string& identifier) const;
    // Builds the reference index from the PO file FileName (not read: an empty index).
    void BuildReferenceIndex(const std::string& fileName);
    const std::string& ReferenceIndexFile() const { return referenceIndexFile_; }

    const std::vector<std::unique_ptr<TPOFileItem>>& Items() const { return items_; }
    const TPOFileItem* FindItem(const std::string& identifier) const;
    // The rest of the header's charset line, as it stands in the file.
    const std::string& CharSet() const { return charSet_; }
    const TPOFileItem& Header() const { return *header_; }
    std::int32_t Tag = 0;

private:
    explicit TPOFile(bool allEntries) : allEntries_(allEntries) {}
    void ReadText(const std::string& text);
    void BuildReferenceIndexFromText(const std::string& text);

    bool allEntries_ = true;
    std::vector<std::unique_ptr<TPOFileItem>> items_;
    std::map<std::string, TPOFileItem*> identifierIndex_;
    std::map<std::string, TPOFileItem*> identifierTailIndex_;
    std::map<std::string, TPOFileItem*> sourceIndex_;
    std::vector<std::string> referenceIndex_;
    std::string referenceIndexFile_;
    std::string charSet_;
    std::unique_ptr<TPOFileItem> header_;
};

// A GNU gettext MO catalogue: translations found by their source text ("context\x04source" with a
// context).
class TMOFile {
public:
    // Throws std::runtime_error when the file cannot be read or is no MO catalogue.
    explicit TMOFile(const std::string& fileName);
    // The translation, empty when the catalogue has none.
    std::string Translate(const std::string& source) const;

private:
    std::map<std::string, std::string> translations_;
};
