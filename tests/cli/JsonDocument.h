// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace sonavik::test {

// A parsed JSON value, as a test reads it back.
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    // Selects which of the fields below has a meaning; the others keep their defaults. A fresh
    // value is already a JSON null.
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text; // a string's value, as UTF-8
    // Children are held by value, so the root owns the whole tree and references into it last as
    // long as the root does.
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;

    bool isNull() const { return kind == Kind::Null; }
    // Throws for a missing key instead of adding one, and also when the value is no object, so a
    // wrong document fails the test at the lookup.
    const JsonValue& operator[](const std::string& key) const
    {
        const auto found = members.find(key);
        if (kind != Kind::Object || found == members.end())
            throw std::runtime_error("no member " + key);
        return found->second;
    }
    // Only arrays fill items, so at() throws for any index on another kind.
    const JsonValue& operator[](std::size_t index) const { return items.at(index); }
};

// A strict parser of one JSON document (RFC 8259): any fault, bytes that are
// not UTF-8 or anything after the document throws, saying where.
class JsonParser {
public:
    // Keeps a reference, so the text must outlive the parser. The values it returns hold their own
    // copies.
    explicit JsonParser(const std::string& text) : m_text(text) {}

    // One value, optional space and then the end: "{} x" fails at byte 3.
    JsonValue document()
    {
        JsonValue value = parseValue();
        skipSpace();
        if (m_at != m_text.size())
            fail("bytes after the document");
        return value;
    }

private:
    [[noreturn]] void fail(const std::string& what) const
    {
        throw std::runtime_error(what + " at byte " + std::to_string(m_at));
    }

    // JSON allows just these four characters; isspace would also let through vertical tab and form
    // feed.
    void skipSpace()
    {
        while (m_at < m_text.size() && std::string(" \t\r\n").find(m_text[m_at]) != std::string::npos)
            ++m_at;
    }

    // Moves past the word only on a full match and otherwise leaves m_at alone, so callers can try
    // one word after another. It does not skip space, which callers do where space is allowed. At
    // the end of the text the comparison fails without reading further.
    bool take(const std::string& word)
    {
        if (m_text.compare(m_at, word.size(), word) != 0)
            return false;
        m_at += word.size();
        return true;
    }

    void expect(char c)
    {
        skipSpace();
        if (m_at >= m_text.size() || m_text[m_at] != c)
            fail(std::string("expected ") + c);
        ++m_at;
    }

    JsonValue parseValue()
    {
        skipSpace();
        JsonValue value;
        // A default value already has kind Null.
        if (take("null"))
            return value;
        if (take("true") || take("false")) {
            value.kind = JsonValue::Kind::Bool;
            // The last four bytes taken are "true", or "alse" from "false".
            value.boolean = m_text.compare(m_at - 4, 4, "true") == 0;
            return value;
        }
        if (m_at >= m_text.size())
            fail("no value");
        if (m_text[m_at] == '"') {
            value.kind = JsonValue::Kind::String;
            value.text = parseString();
        } else if (m_text[m_at] == '[') {
            value.kind = JsonValue::Kind::Array;
            parseArray(value);
        } else if (m_text[m_at] == '{') {
            value.kind = JsonValue::Kind::Object;
            parseObject(value);
        } else {
            // Whatever starts no other kind is tried as a number, so a stray letter or bracket
            // ends in "not a value".
            value.kind = JsonValue::Kind::Number;
            value.number = parseNumber();
        }
        return value;
    }

    void parseArray(JsonValue& value)
    {
        expect('[');
        skipSpace();
        if (take("]"))
            return;
        // A comma calls for another value, so "[1,]" fails when parseValue meets the bracket. The
        // space is skipped first because take does not do it.
        do
            value.items.push_back(parseValue());
        while (skipSpace(), take(","));
        expect(']');
    }

    void parseObject(JsonValue& value)
    {
        expect('{');
        skipSpace();
        if (take("}"))
            return;
        do {
            skipSpace();
            const std::string key = parseString();
            expect(':');
            // emplace refuses a key that is already there, which would otherwise drop the second
            // value unnoticed.
            if (!value.members.emplace(key, parseValue()).second)
                fail("a key twice");
        } while (skipSpace(), take(","));
        expect('}');
    }

    double parseNumber()
    {
        const std::size_t start = m_at;
        take("-");
        // A leading zero must stand alone. In "01" the 1 stays unread, and whoever reads on
        // rejects it, at the top level as bytes after the document.
        if (take("0")) {
        } else if (!digits()) {
            fail("not a value");
        }
        if (take(".") && !digits())
            fail("no digits after the point");
        // The comma operator takes an optional sign before digits are demanded, so "1e" and "1e+"
        // both fail.
        if ((take("e") || take("E")) && (take("+") || take("-"), !digits()))
            fail("no exponent");
        // The grammar is checked by now, so stod sees just a JSON number. One out of range, such
        // as 1e999, throws std::out_of_range and not the parser's own error.
        return std::stod(m_text.substr(start, m_at - start));
    }

    // False when not even one digit stood here.
    bool digits()
    {
        const std::size_t start = m_at;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9')
            ++m_at;
        return m_at > start;
    }

    std::string parseString()
    {
        if (!take("\""))
            fail("expected a string");
        std::string out;
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            // Where char is signed, a byte such as 0xC3 would be negative and pass for a control
            // character below.
            const auto byte = static_cast<unsigned char>(m_text[m_at]);
            if (byte < 0x20)
                fail("a raw control character");
            if (byte == '\\')
                appendUtf8(out, parseEscape());
            else if (byte < 0x80)
                out += m_text[m_at++];
            else
                out += utf8Sequence();
        }
        // The loop stops at a quote or at the end of the text, so this fails only at the end.
        if (!take("\""))
            fail("an unterminated string");
        return out;
    }

    std::string utf8Sequence()
    {
        const auto lead = static_cast<unsigned char>(m_text[m_at]);
        // Continuation bytes, 0xC0 and 0xC1, which could only start overlong forms, and leads from
        // 0xF5 up give 0 and are refused.
        const std::size_t length = lead >= 0xC2 && lead < 0xE0 ? 2
            : lead >= 0xE0 && lead < 0xF0                      ? 3
            : lead >= 0xF0 && lead < 0xF5                      ? 4
                                                               : 0;
        if (length == 0 || m_at + length > m_text.size())
            fail("bytes that are not UTF-8");
        for (std::size_t i = 1; i < length; ++i) {
            if ((static_cast<unsigned char>(m_text[m_at + i]) & 0xC0) != 0x80)
                fail("bytes that are not UTF-8");
        }
        m_at += length;
        return m_text.substr(m_at - length, length);
    }

    std::uint32_t hex4()
    {
        // The digits are checked first because stoul alone would accept leading space, a sign or
        // "0x".
        if (m_at + 4 > m_text.size() ||
            !std::all_of(m_text.begin() + static_cast<std::ptrdiff_t>(m_at),
                         m_text.begin() + static_cast<std::ptrdiff_t>(m_at + 4),
                         [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            fail("a short escape");
        const std::uint32_t value = static_cast<std::uint32_t>(std::stoul(m_text.substr(m_at, 4), nullptr, 16));
        m_at += 4;
        return value;
    }

    // Called with m_at on the backslash; returns a code point and leaves m_at after the whole
    // escape, including the second half of a surrogate pair.
    std::uint32_t parseEscape()
    {
        ++m_at;
        if (m_at >= m_text.size())
            fail("a cut escape");
        const char c = m_text[m_at++];
        // The two strings match by position: n is at index 5 in the first, and index 5 of the
        // second is a newline.
        const std::string simple = "\"\\/bfnrt";
        const std::string meaning = "\"\\/\b\f\n\r\t";
        if (const std::size_t i = simple.find(c); i != std::string::npos)
            return static_cast<unsigned char>(meaning[i]);
        if (c != 'u')
            fail("an unknown escape");
        const std::uint32_t unit = hex4();
        if (unit < 0xD800 || unit > 0xDFFF)
            return unit;
        if (unit > 0xDBFF || !take("\\u"))
            fail("a lone surrogate");
        const std::uint32_t low = hex4();
        if (low < 0xDC00 || low > 0xDFFF)
            fail("a lone surrogate");
        return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }

    // The lead byte takes the high bits and each later byte 6 more: 0xE9 becomes 0xC3 0xA9.
    // Surrogates do not get here, as parseEscape fails on them.
    static void appendUtf8(std::string& out, std::uint32_t code)
    {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    const std::string& m_text;
    // Stays at or below m_text.size(), which take relies on, since compare throws for a start
    // beyond the end.
    std::size_t m_at = 0;
};

inline JsonValue parseJson(const std::string& text)
{
    return JsonParser(text).document();
}

} // namespace sonavik::test
