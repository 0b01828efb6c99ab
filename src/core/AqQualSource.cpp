/*
 * Ties a node's engine source record to the wrapper of its time pattern. Both accessors pass
 * through engineSource(), which throws when the record or its node is gone, and the setter changes
 * the two pattern pointers together.
 */
#include "AqQualSource.h"

#include "AqElement.h"
#include "AqPattern.h"
#include "QualSource.h"

namespace AqNetwork {

AqQualSource::AqQualSource(::QualSource* source, const AqElement* holder)
    : source(source), holder(holder) {}

bool AqQualSource::isAttached() const { return source && holder && holder->isAttached(); }

::QualSource* AqQualSource::engineSource() const {
    if (!isAttached())
        throw StaleObjectError("this quality source is no longer valid: its node was deleted, or "
                               "the project was cleared or loaded again");
    return source;
}

AqPattern* AqQualSource::timePattern() const {
    engineSource();
    return pattern;
}

void AqQualSource::setTimePattern(AqPattern* given) {
    ::QualSource* record = engineSource();
    if (given == pattern) return;
    // Checked before either pointer is written, so a pattern of another network leaves the old one
    // in force.
    if (given && holder) holder->requireSameNetwork(*given);
    record->pattern = given ? given->enginePattern() : nullptr;
    pattern = given;
}

} // namespace AqNetwork
