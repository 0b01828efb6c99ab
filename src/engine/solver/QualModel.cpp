#include "QualModel.h"

QualModel::~QualModel() = default;

QualModel *QualModel::create(std::string name) {
    if (name == "CHEMICAL")
        return new ChemModel();
    if (name == "TRACE")
        return new TraceModel();
    if (name == "AGE")
        return new AgeModel();
    return nullptr;
}
