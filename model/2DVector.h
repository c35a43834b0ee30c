#pragma once
// A 2-D vector with public real components. Also the base of points
// (C2DCoordinate), so a point can be an operand wherever a vector is expected.

class C2DVector {
public:
    C2DVector() = default;
    C2DVector(double vx, double vy) : x(vx), y(vy) {}
    C2DVector(const C2DVector&) = default;
    C2DVector& operator=(const C2DVector&) = default;
    virtual ~C2DVector() = default;

    // Back to the zero vector.
    virtual void Initialize();

    // This minus b, component by component.
    C2DVector operator-(const C2DVector& b) const;

    // Euclidean length; exactly 0.0 only for the zero vector.
    double GetNorm() const;
    // Sets out to this divided by its length; false (out untouched) for the zero vector.
    bool GetNormalizedVector(C2DVector& out) const;
    double GetDotProduct(const C2DVector& b) const;
    // The z component of the 3-D cross product: x * b.y - y * b.x.
    double GetCrossProduct(const C2DVector& b) const;

    double x = 0.0;
    double y = 0.0;
};
