/*
 * Supplies the keyword table through which a section header becomes an InpSection code.
 */
#include "InpSection.h"

// Entries must stay in step with Code, and their order settles abbreviations: "[TA" selects
// "[TANK" because it comes before "[TAG".
const char* const InpSection::keywords[] = {
    "[TITLE",    "[JUNCTION", "[RESERVOIR", "[TANK",    "[PIPE",
    "[PUMP",     "[VALVE",    "[PATTERN",   "[CURVE",   "[CONTROL",
    "[RULE",     "[EMITTER",  "[DEMAND",    "[STATUS",  "[ROUGHNESS",
    "[LEAKAGE",  "[ENERGY",   "[QUALITY",   "[SOURCE",  "[REACTION",
    "[MIXING",   "[OPTION",   "[TIME",      "[REPORT",  "[COORD",
    "[VERTICES", "[LABEL",    "[MAP",       "[BACKDROP", "[TAG",
    "[REGION",   "[BOUND",    "[DATA_NODE_OF_REGION", "[DATA_REGION_OF_NODE",
    "[WDA",      "[DMA",      "[PMA",       "[SA",      "[VD",
    "[END",      nullptr};
