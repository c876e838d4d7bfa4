#include "SubjectName.h"

#include <cstdint>

namespace {

// The code point of the UTF-8 sequence at `at`, advancing `at` past it; nothing where the
// bytes are not a shortest-form sequence of a scalar value.
std::optional<std::uint32_t> nextCodePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    std::uint32_t point = 0;
    std::uint32_t smallest = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xe0) == 0xc0) {
        length = 2, point = lead & 0x1f, smallest = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3, point = lead & 0x0f, smallest = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4, point = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() - at < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) {
            return std::nullopt;
        }
        point = (point << 6) | (byte(at + i) & 0x3f);
    }
    if (point < smallest || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) {
        return std::nullopt;
    }
    at += length;
    return point;
}

bool isControl(std::uint32_t point) {
    return point < 0x20 || (point >= 0x7f && point < 0xa0);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string hex(std::uint32_t point) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "U+";
    for (int shift = 12; shift >= 0; shift -= 4) {
        text += digits[(point >> shift) & 0xf];
    }
    return text;
}

}  // namespace

std::optional<std::string> subjectNameFault(std::string_view name) {
    if (name.empty()) {
        return "empty subject name";
    }
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t start = at;
        const auto point = nextCodePoint(name, at);
        if (!point) {
            return "subject name is not valid UTF-8 (at byte " + std::to_string(start + 1) + ")";
        }
        if (isControl(*point)) {
            return "subject name holds the control character " + hex(*point);
        }
    }
    if (isBlank(name.front()) || isBlank(name.back())) {
        return "subject name begins or ends with a blank";
    }
    return std::nullopt;
}

std::string subjectNameField(const std::string& name) {
    if (name.find_first_of(",\"") == std::string::npos) {
        return name;
    }
    std::string field = "\"";
    for (const char c : name) {
        field += c;
        if (c == '"') {
            field += '"';
        }
    }
    field += '"';
    return field;
}
