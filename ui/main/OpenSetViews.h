// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "playback/OpenSet.h"
#include "voiceset/VoiceTable.h"

#include <concepts>
#include <cstdint>
#include <ostream>
#include <string>
#include <type_traits>

namespace sonavik {

// The main window's fields under their historical names, as views of the open
// set that holds them: reading one reads the set, writing one runs the set's
// setter. A field names its Value and reads it with `get`; one that may be
// written also has `set`, and only such a view can be assigned to.
template<class Field> class FieldView {
public:
    using Value = typename Field::Value;

    explicit FieldView(OpenSet& openSet) : m_set(openSet) {}
    FieldView(const FieldView&) = delete;
    FieldView& operator=(const FieldView&) = delete;

    operator Value() const { return Field::get(m_set); }
    FieldView& operator=(Value value)
    {
        Field::set(m_set, value);
        return *this;
    }

    // A text compares as text; a number compares through its value.
    friend bool operator==(const FieldView& view, const Value& value) requires std::same_as<Value, std::string>
    {
        return Value(view) == value;
    }
    // As the value itself prints, a byte flag as a number.
    friend void PrintTo(const FieldView& view, std::ostream* out)
    {
        if constexpr (std::is_arithmetic_v<Value>)
            *out << +Value(view);
        else
            *out << Value(view);
    }

private:
    OpenSet& m_set;
};

// dwStart[i] and dwLength[i]: one column of the voice table.
template<auto Column> class ColumnView {
public:
    explicit ColumnView(const OpenSet& openSet) : m_set(openSet) {}
    ColumnView(const ColumnView&) = delete;
    ColumnView& operator=(const ColumnView&) = delete;

    auto operator[](std::uint32_t index) const { return m_set.table()[index].*Column; }

private:
    const OpenSet& m_set;
};

struct VoiceSetPathField {
    using Value = std::string;
    static Value get(const OpenSet& openSet) { return openSet.table().set.path; }
};

struct VoiceCountField {
    using Value = std::uint32_t;
    static Value get(const OpenSet& openSet) { return openSet.table().count(); }
};

struct CurrentVoiceField {
    using Value = std::uint32_t;
    static Value get(const OpenSet& openSet) { return openSet.current(); }
    static void set(OpenSet& openSet, Value voice) { openSet.select(voice); }
};

struct PlayingField {
    using Value = std::uint8_t;
    static Value get(const OpenSet& openSet) { return openSet.isPlaying() ? 1 : 0; }
};

struct LoadedField {
    using Value = std::uint8_t;
    static Value get(const OpenSet& openSet) { return openSet.isLoaded() ? 1 : 0; }
    static void set(OpenSet& openSet, Value loaded) { openSet.setLoaded(loaded != 0); }
};

} // namespace sonavik
