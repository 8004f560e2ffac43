// Small vector and transform types the renderer, its devices and the view
// operations share. Drawing units throughout; the view plane is the 2D plane
// a view direction projects the drawing onto.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessary::drawing {

struct Vector2 {
  double x = 0.0;
  double y = 0.0;
  friend bool operator==(const Vector2&, const Vector2&) = default;
  Vector2 operator+(Vector2 other) const { return {x + other.x, y + other.y}; }
  Vector2 operator-(Vector2 other) const { return {x - other.x, y - other.y}; }
  Vector2 operator*(double factor) const { return {x * factor, y * factor}; }
};

struct Vector3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  friend bool operator==(const Vector3&, const Vector3&) = default;
  Vector3 operator+(Vector3 other) const { return {x + other.x, y + other.y, z + other.z}; }
  Vector3 operator-(Vector3 other) const { return {x - other.x, y - other.y, z - other.z}; }
  Vector3 operator*(double factor) const { return {x * factor, y * factor, z * factor}; }
};

inline double dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3 cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(Vector3 v) { return std::sqrt(dot(v, v)); }
inline double length(Vector2 v) { return std::hypot(v.x, v.y); }
// The unit vector of v, or (0, 0, 0) for a vector too short to have a direction.
inline Vector3 normalised(Vector3 v) {
  const double size = length(v);
  if (!(size > 1e-300) || !std::isfinite(size)) return {};
  return v * (1.0 / size);
}

// An affine map of 3D points: p' = linear * p + offset, row-major.
struct Affine3 {
  double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

  static Affine3 identity() { return {}; }
  static Affine3 translation(Vector3 offset) {
    Affine3 a;
    a.m[0][3] = offset.x;
    a.m[1][3] = offset.y;
    a.m[2][3] = offset.z;
    return a;
  }
  static Affine3 scaling(Vector3 factors) {
    Affine3 a;
    a.m[0][0] = factors.x;
    a.m[1][1] = factors.y;
    a.m[2][2] = factors.z;
    return a;
  }
  // Counter-clockwise about the z axis.
  static Affine3 rotation_z(double angle_radians) {
    Affine3 a;
    const double c = std::cos(angle_radians);
    const double s = std::sin(angle_radians);
    a.m[0][0] = c;
    a.m[0][1] = -s;
    a.m[1][0] = s;
    a.m[1][1] = c;
    return a;
  }
  // Columns are the images of the x, y and z axes.
  static Affine3 from_axes(Vector3 x_axis, Vector3 y_axis, Vector3 z_axis) {
    Affine3 a;
    a.m[0][0] = x_axis.x; a.m[0][1] = y_axis.x; a.m[0][2] = z_axis.x;
    a.m[1][0] = x_axis.y; a.m[1][1] = y_axis.y; a.m[1][2] = z_axis.y;
    a.m[2][0] = x_axis.z; a.m[2][1] = y_axis.z; a.m[2][2] = z_axis.z;
    return a;
  }

  Vector3 apply(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
  }
  // Only x and y of apply(): where a view plane point is all that is needed.
  Vector2 apply_xy(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3]};
  }
  Vector3 apply_linear(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
  // (this * other): other is applied first.
  Affine3 operator*(const Affine3& other) const {
    Affine3 r;
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 4; ++column) {
        double sum = column == 3 ? m[row][3] : 0.0;
        for (int k = 0; k < 3; ++k) sum += m[row][k] * other.m[k][column];
        r.m[row][column] = sum;
      }
    }
    return r;
  }
  // The largest factor by which the map stretches a length: bounds the
  // tessellation error of curves drawn through it.
  double largest_stretch() const {
    double largest = 0.0;
    for (int column = 0; column < 3; ++column) {
      const double size = std::sqrt(m[0][column] * m[0][column] + m[1][column] * m[1][column] +
                                    m[2][column] * m[2][column]);
      largest = std::max(largest, size);
    }
    return largest;
  }
};

// An axis-aligned box of view-plane points; empty until something is added.
struct Bounds2 {
  double xmin = std::numeric_limits<double>::infinity();
  double ymin = std::numeric_limits<double>::infinity();
  double xmax = -std::numeric_limits<double>::infinity();
  double ymax = -std::numeric_limits<double>::infinity();

  bool empty() const { return !(xmin <= xmax && ymin <= ymax); }
  void add(Vector2 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    xmin = std::min(xmin, p.x);
    ymin = std::min(ymin, p.y);
    xmax = std::max(xmax, p.x);
    ymax = std::max(ymax, p.y);
  }
  void add_bounds(const Bounds2& other) {
    if (other.empty()) return;
    add(Vector2{other.xmin, other.ymin});
    add(Vector2{other.xmax, other.ymax});
  }
  double width() const { return empty() ? 0.0 : xmax - xmin; }
  double height() const { return empty() ? 0.0 : ymax - ymin; }
  bool intersects(const Bounds2& other) const {
    return !empty() && !other.empty() && xmin <= other.xmax && other.xmin <= xmax &&
           ymin <= other.ymax && other.ymin <= ymax;
  }
};

inline constexpr double kPi = 3.14159265358979323846;

// The largest view, in drawing units across, and the farthest from the
// origin (in x or y of the view plane) that anything is drawn: half of it,
// so that the extents of what is drawn always make a view. A point past it,
// or one that is not a number, never reaches a device.
inline constexpr double largest_view_size = 1e15;
inline constexpr double farthest_drawn_coordinate = largest_view_size / 2.0;

}  // namespace tessary::drawing
