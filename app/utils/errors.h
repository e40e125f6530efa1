#pragma once

#include <QString>

#include <stdexcept>

// Failures are reported as exceptions carrying a fixed, user-facing message.
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// A value of the wrong JSON type was found where a record field is read.
class TypeError final : public AppError
{
public:
    using AppError::AppError;
};

// Stored text could not be read as the expected format.
class FormatError final : public AppError
{
public:
    using AppError::AppError;
};

// A write to a store was refused.
class StateError final : public AppError
{
public:
    using AppError::AppError;
};
