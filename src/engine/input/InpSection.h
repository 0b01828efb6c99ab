// The sections of a network input file. A section code is the position of the section's keyword
// in the keyword table; the table's order decides which section an abbreviated header selects.
#pragma once

class InpSection {
public:
    enum Code {
        NONE = -1, // before the first header
        TITLE,
        JUNCTION,
        RESERVOIR,
        TANK,
        PIPE,
        PUMP,
        VALVE,
        PATTERN,
        CURVE,
        CONTROL,
        RULE,
        EMITTER,
        DEMAND,
        STATUS,
        ROUGHNESS,
        LEAKAGE,
        ENERGY,
        QUALITY,
        SOURCE,
        REACTION,
        MIXING,
        OPTION,
        TIME,
        REPORT,
        COORD,
        VERTICES,
        LABEL,
        MAP,
        BACKDROP,
        TAG,
        REGION,
        BOUND,
        DATA_NODE_OF_REGION,
        DATA_REGION_OF_NODE,
        WDA,
        DMA,
        PMA,
        SA,
        VD,
        END,
        SECTION_COUNT
    };

    // Keywords with their opening bracket and without the closing one ("[PIPE"), indexed by
    // Code and ended by a null entry. A header is matched against them in this order, letter by
    // letter without regard to case over the shorter length, so "[P" is a pipe section.
    static const char* const keywords[SECTION_COUNT + 1];
};
