// The engine's error family. Every failure inside the engine is thrown as one of these by value
// and caught by reference; the project's public operations turn them into integer codes.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

class IErrorObserver;

class HXerror {
public:
    virtual ~HXerror();
    virtual std::unique_ptr<HXerror> clone() const = 0;
    virtual void notify(IErrorObserver* observer);
    virtual void write(std::ostream& out) const;
    virtual std::string toString() const;
    virtual std::string text() const;

    int32_t code = 0;      // public error code (101, 205, ...); 0 when the number was out of range
    int32_t category = 1;  // 0 for input errors, 1 for every other class
    std::string fullText;  // as written to the message log; begins with two newlines
    std::string shortText; // the message without prefix
    int32_t errorNumber = 0; // position within the class's table

protected:
    explicit HXerror(int number);
    HXerror(const HXerror&) = default;
};

// Resources, model and solver creation, solver state: codes 101-112.
class SystemError : public HXerror {
public:
    explicit SystemError(int number);
    std::unique_ptr<HXerror> clone() const override;

    enum {
        OUT_OF_MEMORY,
        NO_NETWORK_DATA,
        HEADLOSS_MODEL_NOT_CREATED,
        DEMAND_MODEL_NOT_CREATED,
        LEAKAGE_MODEL_NOT_CREATED,
        QUALITY_MODEL_NOT_CREATED,
        MATRIX_SOLVER_NOT_CREATED,
        HYDRAULIC_SOLVER_NOT_OPENED,
        QUALITY_SOLVER_NOT_OPENED,
        HYDRAULICS_SOLVER_FAILURE,
        QUALITY_SOLVER_FAILURE,
        SOLVER_NOT_INITIALIZED
    };
};

// Faults in the input file: codes 200-208. The reader fills in the section and the line.
class InputError : public HXerror {
public:
    InputError(int number, const std::string& token);
    std::unique_ptr<HXerror> clone() const override;
    void write(std::ostream& out) const override;

    enum {
        ERRORS_IN_INPUT_DATA,
        CANNOT_CREATE_OBJECT,
        TOO_FEW_ITEMS,
        INVALID_KEYWORD,
        DUPLICATE_ID,
        UNDEFINED_OBJECT,
        INVALID_NUMBER,
        INVALID_TIME,
        UNSPECIFIED
    };

    std::string section; // bracketed section name, e.g. "[JUNCTIONS]"
    std::string line;    // text of the offending input line
    std::string token;   // offending word or name; may be empty
};

// An inconsistent network: codes 220-233, carrying the name of the element at fault.
class NetworkError : public HXerror {
public:
    NetworkError(int number, const std::string& id);
    std::unique_ptr<HXerror> clone() const override;
    void write(std::ostream& out) const override;

    enum {
        ILLEGAL_VALVE_CONNECTION,
        TOO_FEW_NODES,
        NO_FIXED_GRADE_NODES,
        INVALID_TANK_LEVELS,
        NO_PUMP_CURVE,
        INVALID_PUMP_CURVE,
        INVALID_CURVE_DATA,
        INVALID_VOLUME_CURVE,
        UNCONNECTED_NODE
    };

    std::string id;
};

// Files: codes 301-310. The numbers also index the file-error table that the results file and
// the report writer answer with.
class FileError : public HXerror {
public:
    explicit FileError(int number);
    std::unique_ptr<HXerror> clone() const override;

    enum {
        DUPLICATE_FILE_NAMES,
        CANNOT_OPEN_INPUT_FILE,
        CANNOT_OPEN_REPORT_FILE,
        CANNOT_OPEN_OUTPUT_FILE,
        CANNOT_OPEN_HYDRAULICS_FILE,
        INCOMPATIBLE_HYDRAULICS_FILE,
        CANNOT_READ_HYDRAULICS_FILE,
        CANNOT_WRITE_TO_OUTPUT_FILE,
        CANNOT_WRITE_TO_REPORT_FILE,
        NO_RESULTS_SAVED_TO_REPORT
    };
};

// Receives every engine error that an operation catches.
class IErrorObserver {
public:
    virtual void onError(HXerror& error) = 0;

protected:
    ~IErrorObserver() = default;
};
