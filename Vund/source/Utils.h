// Text-to-value conversions. Reporting forms return false on bad text and only
// write their output on success; asserting forms fail an assertion instead.
#pragma once

#include <string>

bool ToBool(const std::string& s, bool* result);
bool ToBool(const std::string& s);

bool ToInt(const std::string& s, int* result, int base, bool leading_zeros);
int ToInt(const std::string& s, int base);

bool ToShort(const std::string& s, short* result, int base, bool leading_zeros);

bool ToChar(const std::string& s, char* result, bool leading_zeros);
char ToChar(const std::string& s);

bool ToPointer(const std::string& s, void** result);
void* ToPointer(const std::string& s);

// Writes the value even when it then reports failure for a negative zero.
bool ToDouble(const std::string& s, double* result);
bool ToFloat(const std::string& s, float* result);
double ToDouble(const std::string& s);
