/*
 * Plain arithmetic on the two components, with normalising built on the length.
 */
#include "model/2DVector.h"

#include <cmath>

void C2DVector::Initialize() {
    x = y = 0.0;
}

C2DVector C2DVector::operator-(const C2DVector& b) const {
    return C2DVector(x - b.x, y - b.y);
}

double C2DVector::GetNorm() const {
    return std::hypot(x, y);
}

bool C2DVector::GetNormalizedVector(C2DVector& out) const {
    double norm = GetNorm();
    if (norm == 0.0)
        return false;
    // The length is already taken, so out may be this vector itself.
    out.x = x / norm;
    out.y = y / norm;
    return true;
}

double C2DVector::GetDotProduct(const C2DVector& b) const {
    return x * b.x + y * b.y;
}

double C2DVector::GetCrossProduct(const C2DVector& b) const {
    return x * b.y - y * b.x;
}
