// Values between the page's JavaScript and the game: numbers that may be
// anything a page can pass, arrays both ways, and a key's character.
#pragma once

#include <emscripten/val.h>

#include <cstdint>
#include <string>
#include <vector>

namespace brisko::web {

// The numbers of a JavaScript array or typed array, NaN for an element that
// is not a number; nothing for anything else or for a longer array than any
// page passes.
std::vector<double> Numbers(const emscripten::val& array);

// A pixel from the page: a number held to a range no arithmetic on
// rectangles overflows; 0 for one that is not a number.
int ToPixel(double v);

// A time from the page in whole milliseconds; false for one that is not a
// number.
bool WholeMs(double ms, std::int64_t& out);

// The character a KeyboardEvent's key typed: the one character it holds
// (UTF-8), or 0 when it is a key's name ("Shift", "ArrowLeft") or empty.
char32_t OneCharacter(const std::string& key);

// A new typed array ("Int32Array", "Float64Array") holding `v`.
template <class T>
emscripten::val TypedArray(const char* type, const std::vector<T>& v) {
    emscripten::val out = emscripten::val::global(type).new_(v.size());
    out.call<void>("set", emscripten::val(emscripten::typed_memory_view(v.size(), v.data())));
    return out;
}

}  // namespace brisko::web
