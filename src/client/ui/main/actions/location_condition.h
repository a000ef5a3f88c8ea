#pragma once
// The condition that limits the places offered for a new object of a class:
// a candidate parent "oc" (a row of the parent's class table) may hold the
// class when its class lists it as an allowed child that the user may insert
// (by his own rights and his groups', as the database merges them for the
// connection), or when its class lists no children at all, and it is not a
// leaf class.
#include <string>

namespace kx {

// An SQL condition on oc; the numbers are written in decimal.
std::string LocationCondition(int solId, int classId);

// text as an SQL string literal: in single quotes, inner quotes doubled.
std::string SqlStringLiteral(const std::string& text);

}  // namespace kx
