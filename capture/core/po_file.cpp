#include "core/po_file.h"

#include "core/text_helpers.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

constexpr const char* DefaultHeader = "Content-Type: text/plain; charset=UTF-8";
constexpr const char* CharSetPrefix = "\"Content-Type: text/plain; charset=";
constexpr char IndexSeparator = '\x01';

bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

std::string ReadWholeFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        throw std::runtime_error("Unable to open file \"" + fileName + "\"");
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        throw std::runtime_error("Unable to read file \"" + fileName + "\"");
    }
    return text.str();
}

// The lines of the text without their line ends; empty lines are left out.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        if (stop > start) {
            lines.push_back(text.substr(start, stop - start));
        }
        start = stop + 1;
    }
    return lines;
}

// The C escapes of a quoted text.
std::string Unescape(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            result += text[i];
            continue;
        }
        const char c = text[++i];
        switch (c) {
        case 'n':
            result += '\n';
            break;
        case 'r':
            result += '\r';
            break;
        case 't':
            result += '\t';
            break;
        case 'a':
            result += '\a';
            break;
        case 'b':
            result += '\b';
            break;
        case 'f':
            result += '\f';
            break;
        case 'v':
            result += '\v';
            break;
        default:
            result += c;
            break; // \" \\ \' \?
        }
    }
    return result;
}

// The text between the quote that ends Prefix and the line's last character.
std::string QuotedRest(const std::string& line, std::size_t prefixLength) {
    if (line.size() <= prefixLength) {
        return std::string();
    }
    return Unescape(line.substr(prefixLength, line.size() - prefixLength - 1));
}

// The text of a quoted line up to its closing quote (an escaped quote does not close it), unescaped.
std::string FirstQuotedText(const std::string& text) {
    std::string raw;
    for (std::size_t i = 0; i < text.size() && text[i] != '"'; ++i) {
        raw += text[i];
        if (text[i] == '\\' && i + 1 < text.size()) {
            raw += text[++i];
        }
    }
    return Unescape(raw);
}

} // namespace

TPOFile::TPOFile(const std::string& fileName, bool allEntries) : allEntries_(allEntries) {
    ReadText(ReadWholeFile(fileName));
}

std::unique_ptr<TPOFile> TPOFile::FromText(const std::string& text, bool allEntries) {
    std::unique_ptr<TPOFile> file(new TPOFile(allEntries));
    file->ReadText(text);
    return file;
}

void TPOFile::ReadText(const std::string& text) {
    enum TPart { Source, Translation, Context, Previous };
    std::string identifier, comments, flags, previous, context, source, translation;
    TPart part = Source;
    const auto partText = [&](TPart which) -> std::string& {
        switch (which) {
        case Translation:
            return translation;
        case Context:
            return context;
        case Previous:
            return previous;
        default:
            return source;
        }
    };
    const auto complete = [&] {
        if (identifier.empty()) {
            if (!partText(part).empty() && !header_) {
                header_ = std::make_unique<TPOFileItem>();
                header_->SourceText = source;
                header_->Translation = partText(part);
                header_->Comments = comments;
            }
        } else {
            if (!source.empty()) {
                if (const auto other = sourceIndex_.find(source); other != sourceIndex_.end()) {
                    TPOFileItem& same = *other->second;
                    if (same.Context.empty()) {
                        same.Context = same.IdentifierLow;
                    }
                    if (context.empty()) {
                        context = identifier;
                    }
                    if (translation.empty()) {
                        translation = same.Translation;
                    }
                }
            }
            if (allEntries_ || !translation.empty()) {
                auto item = std::make_unique<TPOFileItem>();
                item->Tag = Tag;
                item->Comments = comments;
                item->IdentifierLow = LowerCase(identifier);
                item->SourceText = source;
                item->Translation = translation;
                item->Flags = flags;
                item->PreviousID = previous;
                item->Context = context;
                TPOFileItem* stored = item.get();
                items_.push_back(std::move(item));
                identifierIndex_[stored->IdentifierLow] = stored;
                if (const auto dot = stored->IdentifierLow.find('.'); dot != std::string::npos) {
                    identifierTailIndex_[stored->IdentifierLow.substr(dot + 1)] = stored;
                }
                if (!stored->SourceText.empty()) {
                    sourceIndex_[stored->SourceText] = stored;
                }
            }
        }
        identifier.clear();
        comments.clear();
        flags.clear();
        previous.clear();
        context.clear();
        source.clear();
        translation.clear();
        part = Source;
    };

    for (const std::string& line : Lines(text)) {
        if (StartsWith(line, "msgid \"")) {
            part = Source;
            source += QuotedRest(line, 7);
        } else if (StartsWith(line, "msgstr \"")) {
            part = Translation;
            translation += QuotedRest(line, 8);
        } else if (StartsWith(line, "msgctxt \"")) {
            part = Context;
            context += QuotedRest(line, 9);
        } else if (line[0] == '"') {
            if (source.empty() && StartsWith(line, CharSetPrefix)) {
                charSet_ = line.substr(std::strlen(CharSetPrefix));
            }
            partText(part) += QuotedRest(line, 1);
        } else if (StartsWith(line, "#: ")) {
            complete();
            identifier = line.substr(3);
            std::replace(identifier.begin(), identifier.end(), ':', '.');
        } else if (StartsWith(line, "#, ")) {
            flags = line.substr(3);
        } else if (StartsWith(line, "#| msgid \"")) {
            part = Previous;
            previous += QuotedRest(line, 10);
        } else if (StartsWith(line, "#| \"")) {
            previous += QuotedRest(line, 4);
        } else if (line[0] == '#') {
            comments += (comments.empty() ? "" : "\r\n") + line.substr(1);
        } else {
            complete();
        }
    }
    complete();
    if (!header_) {
        header_ = std::make_unique<TPOFileItem>();
        header_->Translation = DefaultHeader;
    }
}

const TPOFileItem* TPOFile::FindItem(const std::string& identifier) const {
    const auto found = identifierIndex_.find(LowerCase(identifier));
    return found == identifierIndex_.end() ? nullptr : found->second;
}

std::string TPOFile::Translate(const std::string& identifier, const std::string& sourceText) const {
    const TPOFileItem* item = FindItem(identifier);
    return item ? item->Translation : sourceText;
}

void TPOFile::BuildReferenceIndex(const std::string& fileName) {
    referenceIndexFile_ = fileName;
    std::string text;
    try {
        text = ReadWholeFile(fileName);
    } catch (const std::exception&) {
    }
    BuildReferenceIndexFromText(text);
}

void TPOFile::BuildReferenceIndexFromText(const std::string& text) {
    referenceIndex_.clear();
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const auto first = line.find_first_not_of(" \t\r\n");
        const auto last = line.find_last_not_of(" \t\r\n");
        line = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
        if (StartsWith(line, "#: ")) {
            referenceIndex_.push_back(line + IndexSeparator);
        } else if (StartsWith(line, "msgid \"") && !referenceIndex_.empty()) {
            referenceIndex_.back() += line;
        }
    }
}

std::string TPOFile::FindSourceText(const std::string& identifier) const {
    const std::string key = "#: " + LowerCase(identifier) + IndexSeparator;
    for (const std::string& line : referenceIndex_) {
        if (line.compare(0, key.size(), key) != 0) {
            continue;
        }
        const auto quote = line.find('"', key.size());
        return quote == std::string::npos ? std::string() : FirstQuotedText(line.substr(quote + 1));
    }
    return std::string();
}

TMOFile::TMOFile(const std::string& fileName) {
    const std::string data = ReadWholeFile(fileName);
    const auto word = [&](std::size_t offset, bool swap) -> std::uint32_t {
        if (offset + 4 > data.size()) {
            throw std::runtime_error("Not a valid MO file: " + fileName);
        }
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte =
                static_cast<std::uint8_t>(data[offset + static_cast<std::size_t>(swap ? 3 - i : i)]);
            value |= std::uint32_t(byte) << (8 * i);
        }
        return value;
    };
    const std::uint32_t magic = word(0, false);
    if (magic != 0x950412DEu && magic != 0xDE120495u) {
        throw std::runtime_error("Not a valid MO file: " + fileName);
    }
    const bool swap = magic == 0xDE120495u;
    const std::uint32_t count = word(8, swap);
    const std::uint32_t originals = word(12, swap);
    const std::uint32_t translations = word(16, swap);
    const auto text = [&](std::uint32_t table, std::uint32_t index) {
        const std::size_t entry = std::size_t(table) + std::size_t(index) * 8;
        const std::uint32_t length = word(entry, swap);
        const std::uint32_t offset = word(entry + 4, swap);
        if (std::size_t(offset) + length > data.size()) {
            throw std::runtime_error("Not a valid MO file: " + fileName);
        }
        return data.substr(offset, length);
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        translations_[text(originals, i)] = text(translations, i);
    }
}

std::string TMOFile::Translate(const std::string& source) const {
    const auto found = translations_.find(source);
    return found == translations_.end() ? std::string() : found->second;
}
