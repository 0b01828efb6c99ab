/*
 * Defines the parser base's virtual destructor, which leaves the network undeleted.
 */
#include "InputParser.h"

InputParser::~InputParser() = default;
