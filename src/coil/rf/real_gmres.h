// Restarted GMRES with right preconditioning for real linear systems
// (Y. Saad and M. H. Schultz, SIAM J. Sci. Stat. Comput. 7, 1986; Saad,
// "Iterative Methods for Sparse Linear Systems", 2003, algorithm 9.5), the
// Arnoldi basis by classical Gram-Schmidt applied twice (Giraud, Langou and
// Rozloznik, 2005: as stable as the modified one, and done as two matrix-
// vector products), the small least-squares problem by Givens rotations.
// Solves A x = b given y = A v and y = M^-1 v, stopping at
// ||b - A x|| <= tolerance ||b||, after max_iterations products, or when a
// restart cycle has not halved the residual, whichever is first.
#pragma once

#include <cmath>
#include <limits>

#include <Eigen/Dense>

namespace ulvo {

struct RealGmresOutcome {
  int iterations;
  double relative_residual;
};

// apply(const Eigen::VectorXd& v, Eigen::VectorXd& out), precondition(v, out);
// x holds the start on entry and the solution on return.
template <typename Apply, typename Precondition>
RealGmresOutcome real_gmres(const Eigen::VectorXd& b, Eigen::VectorXd& x, Apply apply,
                            Precondition precondition, double tolerance, int restart,
                            int max_iterations) {
  const Eigen::Index size = b.size();
  RealGmresOutcome outcome{0, 0.0};
  const double b_norm = b.norm();
  if (b_norm == 0.0) {
    x.setZero(size);
    return outcome;
  }
  Eigen::MatrixXd basis(size, restart + 1);
  Eigen::MatrixXd hessenberg = Eigen::MatrixXd::Zero(restart + 1, restart);
  Eigen::VectorXd cosines(restart), sines(restart), g(restart + 1);
  Eigen::VectorXd work(size), preconditioned(size), residual(size);
  double previous = std::numeric_limits<double>::infinity();
  while (true) {
    apply(x, work);
    residual = b - work;
    double beta = residual.norm();
    outcome.relative_residual = beta / b_norm;
    if (outcome.relative_residual <= tolerance || outcome.iterations >= max_iterations ||
        outcome.relative_residual > 0.5 * previous)
      return outcome;
    previous = outcome.relative_residual;
    basis.col(0) = residual / beta;
    g.setZero();
    g[0] = beta;
    hessenberg.setZero();
    int steps = 0;
    for (int j = 0; j < restart && outcome.iterations < max_iterations; ++j) {
      precondition(basis.col(j), preconditioned);
      apply(preconditioned, work);
      ++outcome.iterations;
      for (int pass = 0; pass < 2; ++pass) {
        Eigen::VectorXd h = basis.leftCols(j + 1).transpose() * work;
        work.noalias() -= basis.leftCols(j + 1) * h;
        hessenberg.col(j).head(j + 1) += h;
      }
      double h_next = work.norm();
      if (h_next > 0.0) basis.col(j + 1) = work / h_next;
      for (int i = 0; i < j; ++i) {
        double upper = hessenberg(i, j), lower = hessenberg(i + 1, j);
        hessenberg(i, j) = cosines[i] * upper + sines[i] * lower;
        hessenberg(i + 1, j) = -sines[i] * upper + cosines[i] * lower;
      }
      double diagonal = hessenberg(j, j);
      double radius = std::hypot(diagonal, h_next);
      if (radius == 0.0) radius = 1.0;
      cosines[j] = diagonal / radius;
      sines[j] = h_next / radius;
      hessenberg(j, j) = cosines[j] * diagonal + sines[j] * h_next;
      g[j + 1] = -sines[j] * g[j];
      g[j] = cosines[j] * g[j];
      steps = j + 1;
      if (std::abs(g[j + 1]) / b_norm <= tolerance || h_next == 0.0) break;
    }
    Eigen::VectorXd y = hessenberg.topLeftCorner(steps, steps)
                            .triangularView<Eigen::Upper>()
                            .solve(g.head(steps));
    precondition(basis.leftCols(steps) * y, preconditioned);
    x += preconditioned;
  }
}

}  // namespace ulvo
