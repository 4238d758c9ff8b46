// Restarted GMRES with right preconditioning for complex linear systems
// (Y. Saad and M. H. Schultz, SIAM J. Sci. Stat. Comput. 7, 1986; Saad,
// "Iterative Methods for Sparse Linear Systems", 2003, algorithm 9.5):
// the Arnoldi basis by modified Gram-Schmidt, the small least-squares
// problem by Givens rotations. Solves A x = b given y = A v and
// y = M^-1 v, stopping at ||b - A x|| <= tolerance ||b||, after
// max_iterations products, or when a restart cycle has not halved the
// residual (the floor that rounding sets) or the residual is not a number,
// whichever is first: it never loops for ever. A cycle also ends where its
// residual has fallen by less than 10% over three products (the floor
// again, reached within the cycle).
#pragma once

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

namespace ulvo {

struct GmresOutcome {
  int iterations;
  double relative_residual;  // the recurrence's estimate at the end
};

// apply(const Complex* v, Complex* out) and precondition(const Complex* v,
// Complex* out); x holds the start on entry and the solution on return.
template <typename Apply, typename Precondition>
GmresOutcome gmres(int size, const std::vector<std::complex<double>>& b,
                   std::vector<std::complex<double>>& x, Apply apply, Precondition precondition,
                   double tolerance, int restart, int max_iterations) {
  using Complex = std::complex<double>;
  auto norm = [size](const std::vector<Complex>& v) {
    double sum = 0.0;
    for (int i = 0; i < size; ++i) sum += std::norm(v[i]);
    return std::sqrt(sum);
  };
  double b_norm = norm(b);
  GmresOutcome outcome{0, 0.0};
  if (b_norm == 0.0) {
    x.assign(size, Complex(0.0, 0.0));
    return outcome;
  }
  std::vector<std::vector<Complex>> basis(restart + 1, std::vector<Complex>(size));
  std::vector<std::vector<Complex>> hessenberg(restart + 1, std::vector<Complex>(restart));
  std::vector<Complex> cosines(restart), sines(restart), g(restart + 1);
  std::vector<double> estimates(restart);
  std::vector<Complex> work(size), preconditioned(size);
  double previous = std::numeric_limits<double>::infinity();
  while (true) {
    apply(x.data(), work.data());
    for (int i = 0; i < size; ++i) basis[0][i] = b[i] - work[i];
    double beta = norm(basis[0]);
    outcome.relative_residual = beta / b_norm;
    if (outcome.relative_residual <= tolerance || outcome.iterations >= max_iterations ||
        outcome.relative_residual > 0.5 * previous || !std::isfinite(beta))
      return outcome;
    previous = outcome.relative_residual;
    for (int i = 0; i < size; ++i) basis[0][i] /= beta;
    std::fill(g.begin(), g.end(), Complex(0.0, 0.0));
    g[0] = beta;
    int steps = 0;
    for (int j = 0; j < restart && outcome.iterations < max_iterations; ++j) {
      precondition(basis[j].data(), preconditioned.data());
      apply(preconditioned.data(), basis[j + 1].data());
      ++outcome.iterations;
      for (int i = 0; i <= j; ++i) {
        Complex dot(0.0, 0.0);
        for (int k = 0; k < size; ++k) dot += std::conj(basis[i][k]) * basis[j + 1][k];
        hessenberg[i][j] = dot;
        for (int k = 0; k < size; ++k) basis[j + 1][k] -= dot * basis[i][k];
      }
      double h_next = norm(basis[j + 1]);
      if (h_next > 0.0)
        for (int k = 0; k < size; ++k) basis[j + 1][k] /= h_next;
      for (int i = 0; i < j; ++i) {
        Complex upper = hessenberg[i][j], lower = hessenberg[i + 1][j];
        hessenberg[i][j] = std::conj(cosines[i]) * upper + std::conj(sines[i]) * lower;
        hessenberg[i + 1][j] = -sines[i] * upper + cosines[i] * lower;
      }
      Complex diagonal = hessenberg[j][j];
      double radius = std::sqrt(std::norm(diagonal) + h_next * h_next);
      if (radius == 0.0) radius = 1.0;
      cosines[j] = diagonal / radius;
      sines[j] = Complex(h_next / radius, 0.0);
      hessenberg[j][j] = std::conj(cosines[j]) * diagonal + std::conj(sines[j]) * h_next;
      g[j + 1] = -sines[j] * g[j];
      g[j] = std::conj(cosines[j]) * g[j];
      steps = j + 1;
      estimates[j] = std::abs(g[j + 1]) / b_norm;
      if (estimates[j] <= tolerance || h_next == 0.0) break;
      if (j >= 3 && estimates[j] > 0.9 * estimates[j - 3]) break;
    }
    // Back substitution, then x += M^-1 (V y).
    std::vector<Complex> y(steps);
    for (int i = steps - 1; i >= 0; --i) {
      Complex sum = g[i];
      for (int k = i + 1; k < steps; ++k) sum -= hessenberg[i][k] * y[k];
      y[i] = sum / hessenberg[i][i];
    }
    std::fill(work.begin(), work.end(), Complex(0.0, 0.0));
    for (int i = 0; i < steps; ++i)
      for (int k = 0; k < size; ++k) work[k] += y[i] * basis[i][k];
    precondition(work.data(), preconditioned.data());
    for (int k = 0; k < size; ++k) x[k] += preconditioned[k];
  }
}

}  // namespace ulvo
