/*
 * Gives the pure virtual destructor the body derived destructors call, and refersTo a default of
 * false.
 */
#include "Element.h"

Element::~Element() = default;

bool Element::refersTo(Element*) { return false; }
