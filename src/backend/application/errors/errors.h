#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel {

// What a NotFoundError names; the value is the first word(s) of its message.
enum class ResourceType {
    BANK_ACCOUNT,
    CLIENT,
    CONTRACT,
    DOCUMENT,
    EFACTURA_MESSAGE,
    EXTERNAL_INVOICE,
    INVOICE,
    INVOICE_SERIES,
    PROJECT,
    STATEMENT_IMPORT,
    TIMESHEET_ENTRY,
    TRANSACTION,
    TRANSACTION_LINK,
};

std::string_view resource_type_value(ResourceType type);

// Every kind of failure the application layer raises on purpose. Endpoints map kinds to
// statuses in one table (see the HTTP error mapping), refined per endpoint where it says so.
enum class ErrorKind {
    InvalidValue,  // a value breaks a rule
    NotFound,
    CompanyInfoNotSet,
    FileGeneration,
    FileRead,
    FileStorage,
    ImportAlreadyExists,
    InvalidFormat,
    InvalidInvoiceData,
    InvalidLineItem,
    Conflict,  // the request would repeat what is already there
    Http,  // carries its own status
};

class AppError : public std::runtime_error {
public:
    AppError(ErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    ErrorKind kind() const { return kind_; }

private:
    ErrorKind kind_;
};

// The general failure for a value that breaks a rule.
class InvalidValueError : public AppError {
public:
    explicit InvalidValueError(const std::string& message) : AppError(ErrorKind::InvalidValue, message) {}
};

class NotFoundError : public AppError {
public:
    explicit NotFoundError(ResourceType type, std::optional<std::string> identifier = std::nullopt);
    NotFoundError(ResourceType type, long long identifier)
        : NotFoundError(type, std::to_string(identifier)) {}
    NotFoundError(ResourceType type, const char* identifier)
        : NotFoundError(type, std::optional<std::string>(identifier)) {}
    // The same failure told in words of its own ("Document 7 not attached to transaction 3").
    static NotFoundError worded(ResourceType type, std::string identifier, const std::string& message);

    ResourceType resource_type() const { return resource_type_; }
    const std::optional<std::string>& identifier() const { return identifier_; }

private:
    NotFoundError(ResourceType type, std::string identifier, const std::string& message, bool)
        : AppError(ErrorKind::NotFound, message), resource_type_(type), identifier_(std::move(identifier)) {}

    ResourceType resource_type_;
    std::optional<std::string> identifier_;
};

#define QUORVEL_APP_ERROR(Name, Kind)                                                        \
    class Name : public AppError {                                                           \
    public:                                                                                  \
        explicit Name(const std::string& message) : AppError(ErrorKind::Kind, message) {}    \
    };

QUORVEL_APP_ERROR(CompanyInfoNotSetError, CompanyInfoNotSet)
QUORVEL_APP_ERROR(FileGenerationError, FileGeneration)
QUORVEL_APP_ERROR(FileReadError, FileRead)
QUORVEL_APP_ERROR(FileStorageError, FileStorage)
QUORVEL_APP_ERROR(ImportAlreadyExistsError, ImportAlreadyExists)
QUORVEL_APP_ERROR(InvalidFormatError, InvalidFormat)
QUORVEL_APP_ERROR(InvalidInvoiceDataError, InvalidInvoiceData)
QUORVEL_APP_ERROR(InvalidLineItemError, InvalidLineItem)
QUORVEL_APP_ERROR(ConflictError, Conflict)

#undef QUORVEL_APP_ERROR

// A failure that already knows its HTTP status and detail text; passed on unchanged.
class HttpError : public AppError {
public:
    HttpError(int status, const std::string& detail) : AppError(ErrorKind::Http, detail), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

}  // namespace quorvel
