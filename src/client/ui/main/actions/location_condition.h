#pragma once
// The condition that limits the places offered for a new object of a class:
// a candidate parent "oc" (a row of the parent's class table) may hold the
// class when its class lists it as an allowed child that the user may insert
// (or when its class lists no children at all), and it is not a leaf class.
#include <string>

namespace kx {

// An SQL condition on oc. The numbers are written in decimal and the user
// name as a string literal with its quotes doubled, so no name can change
// the condition's meaning.
std::string LocationCondition(int solId, int classId, const std::string& userName);

// text as an SQL string literal: in single quotes, inner quotes doubled.
std::string SqlStringLiteral(const std::string& text);

}  // namespace kx
