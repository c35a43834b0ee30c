#pragma once
// Formatted input and output in the C locale for the life of the object, on
// this thread only. The file formats write and read numbers with a point,
// while a windowed program takes LC_NUMERIC from the user's environment,
// where the decimal separator may be a comma.

class CClassicLocale {
public:
    CClassicLocale();
    ~CClassicLocale();
    CClassicLocale(const CClassicLocale&) = delete;
    CClassicLocale& operator=(const CClassicLocale&) = delete;

private:
    void* m_previous;  // the thread's locale_t before
};
