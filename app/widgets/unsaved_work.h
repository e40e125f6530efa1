#pragma once

// A page that can hold answers no store has yet. Closing the program asks
// first while any page on the stack says so.
class UnsavedWork
{
public:
    virtual ~UnsavedWork() = default;

    virtual bool hasUnsavedWork() const = 0;

protected:
    UnsavedWork() = default;
    UnsavedWork(const UnsavedWork &) = default;
    UnsavedWork &operator=(const UnsavedWork &) = default;
};
