// The pieces of the surface-current solve, each against values computed
// another way: Bessel ratios of complex argument, the split ring kernel,
// Kress's product rule and trigonometric interpolation.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "coil/loop_mutual_maxwell.h"
#include "coil/rf/bessel_ratio.h"
#include "coil/rf/ring_kernel_split.h"
#include "coil/rf/surface_quadrature.h"
#include "coil/rf/wire_interior.h"
#include "model/constants.h"

namespace ulvo {
namespace {

// J_{m+1}(z)/J_m(z) at z = (1 - j) q, from mpmath 1.3.0 (mp.dps = 30 and 40):
//   z = mpc(q, -q); r = besselj(m + 1, z) / besselj(m, z)
// The last two rows lie beyond kBesselRatioAsymptoticFrom, where the
// asymptotic series serves; q = 1e5 is the fraction's largest argument.
TEST(BesselRatio, AgreesWithMpmath) {
  struct Case {
    double q;
    int m;
    double real, imag;
  };
  const Case cases[] = {
      {0.01, 0, 0.0049998749958334765674, -0.0050001249958331901091},
      {0.01, 32, 0.00015151514476313883096, -0.00015151515826716303017},
      {0.5, 0, 0.23319357751878375936, -0.26422144024690633211},
      {0.5, 5, 0.041542016723855273903, -0.041790024908193611004},
      {2, 0, 0.16722528834756452637, -0.90584203443431095144},
      {2, 1, 0.30291984466548876433, -0.56756275093870214169},
      {2, 32, 0.030248827933126274494, -0.030356858542840873301},
      {10, 1, 0.073032566738306625706, -0.92489293824046612802},
      {10, 5, 0.20971670539668118437, -0.72372775944033107902},
      {60, 32, 0.19924979490205617649, -0.73116587952632490456},
      {300, 5, 0.0090978020694835563176, -0.99083322055421121449},
      {1e5, 32, 0.00016247440612203124348, -0.99983749999987235686},
      {2e5, 0, 1.25000156250390625e-6, -0.99999875000000000391},
      {2e5, 32, 0.000081243601546503906046, -0.99991874999998402426},
  };
  for (const Case& c : cases) {
    std::vector<std::complex<double>> ratios = bessel_j_ratios({c.q, -c.q}, 32);
    std::complex<double> expected(c.real, c.imag);
    EXPECT_LT(std::abs(ratios[c.m] - expected), 1e-13 * std::abs(expected))
        << "q " << c.q << " m " << c.m;
  }
}

TEST(WireInterior, LowFrequencyLimitIsTheDcResistancePerHarmonic) {
  // 1/(j w mu0 Y_m) = rho zeta_m -> 2 (m + 1) / (sigma rho j w mu0)
  // = (m + 1) / (j q^2) rho, so zeta_m ~ -j (m + 1) / q^2, with the first
  // correction rho/(2 (m + 2)) from the internal inductance.
  const double q = 1e-3;
  std::vector<std::complex<double>> zeta = interior_impedance_harmonics(q, 16);
  for (int m = 0; m <= 8; ++m) {
    std::complex<double> expected(1.0 / (2.0 * (m + 2)), -(m + 1) / (q * q));
    EXPECT_LT(std::abs(zeta[m] - expected), 1e-6 * std::abs(expected)) << "m " << m;
  }
}

// K(m) and E(m) from mpmath: ellipk(mpf(m)), ellipe(mpf(m)) (mp.dps = 30), m
// the double nearest the decimal.
TEST(CompleteElliptic, AgreesWithMpmath) {
  struct Case {
    double m, k, e;
  };
  for (Case c : {Case{0, 1.5707963267948966192, 1.5707963267948966192},
                 Case{1e-6, 1.5707967194941992113, 1.5707959340957412894},
                 Case{0.01, 1.5747455615173559527, 1.5668619420216682912},
                 Case{0.3, 1.713889448178791062, 1.445363064412665262},
                 Case{0.9, 2.5780921133481732927, 1.1047747327040733079},
                 Case{0.999999, 8.2940514636010622019, 1.000003897026172166}}) {
    CompleteElliptic result = complete_elliptic(c.m);
    EXPECT_NEAR(result.k, c.k, 4e-16 * c.k) << "m " << c.m;
    // E = K (1 - sum) loses a few bits as m -> 1, where the sum nears 1.
    EXPECT_NEAR(result.e, c.e, 2e-15 * c.e) << "m " << c.m;
  }
}

// A and the smooth part on a wire circle of radius 0.004 about a = 0.05,
// from mpmath (mp.dps = 30) with Maxwell's formula in ellipk/ellipe:
//   A = 2 mu0/pi (D E(m1) - 2 r r'/D K(m1)), m1 = k'^2,
//   smooth = M + A/2 ln(4 sin^2((t - t')/2)),
// and at t == t' the limit mu0 r (ln(8r/rho) - 2) (mpmath at t' = t + 1e-8
// gives 1.73536659489e-7, the limit 1.73536659566e-7).
TEST(RingKernelSplit, AgreesWithMpmath) {
  struct Case {
    double t, t2, log_coefficient, smooth;
  };
  const double a = 0.05, rho = 0.004;
  for (Case c : {Case{0.3, 1.1, 6.6404198572679988502e-8, 1.7669512126078175557e-7},
                 Case{2.0, 2.1, 6.0517516954291982035e-8, 1.5538777227171303784e-7},
                 Case{-3.0, 2.9, 5.7915292581925028228e-8, 1.4616812558915491861e-7},
                 Case{1.0, 1.0, 6.5547708715211202922e-8, 1.7353665956631037703e-7}}) {
    double r = a + rho * std::cos(c.t), r2 = a + rho * std::cos(c.t2);
    double dz = rho * (std::sin(c.t) - std::sin(c.t2));
    EXPECT_NEAR(ring_log_coefficient(r, r2, dz), c.log_coefficient, 1e-14 * c.log_coefficient);
    // The smooth part is the difference of two terms a few times its size.
    EXPECT_NEAR(ring_smooth_part(a, rho, c.t, c.t2), c.smooth, 1e-14 * c.smooth);
  }
}

// Kress's weights integrate ln(4 sin^2((t - s)/2)) times cos(m s) exactly:
// -2 pi cos(m t) / m for m >= 1 and 0 for m = 0 (the integrals the rule is
// built from, Kress 1989), for every degree below n/2.
TEST(SurfaceQuadrature, KressWeightsAreExactForTrigonometricPolynomials) {
  for (int n : {8, 16, 64}) {
    std::vector<double> weights = kress_log_weights(n);
    for (int m = 0; m < n / 2; ++m) {
      for (int k : {0, 3}) {
        double t = 2.0 * kPi * k / n, sum = 0.0;
        for (int j = 0; j < n; ++j)
          sum += weights[((k - j) % n + n) % n] * std::cos(m * 2.0 * kPi * j / n);
        double expected = m == 0 ? 0.0 : -2.0 * kPi * std::cos(m * t) / m;
        EXPECT_NEAR(sum, expected, 1e-13) << "n " << n << " m " << m;
      }
    }
  }
}

TEST(SurfaceQuadrature, UpsamplingReproducesTrigonometricPolynomials) {
  const int n = 16, factor = 3;
  std::vector<double> resample = trigonometric_upsampling(n, factor);
  auto f = [](double t) { return 1.0 + 0.5 * std::cos(3.0 * t) - 0.25 * std::sin(7.0 * t); };
  for (int p = 0; p < n * factor; ++p) {
    double t = 2.0 * kPi * p / (n * factor), value = 0.0;
    for (int j = 0; j < n; ++j) value += resample[p * n + j] * f(2.0 * kPi * j / n);
    EXPECT_NEAR(value, f(t), 1e-14) << "p " << p;
  }
}

TEST(SurfaceQuadrature, NodesFollowTheClosestTurns) {
  const double rho = 0.001;
  EXPECT_EQ(surface_nodes_for_spacing(4.0 * rho, rho), 16);
  EXPECT_EQ(surface_nodes_for_spacing(3.0 * rho, rho), 32);
  EXPECT_EQ(surface_nodes_for_spacing(2.5 * rho, rho), 32);
  EXPECT_EQ(surface_nodes_for_spacing(2.1 * rho, rho), 64);
  // Rounding of the placement (1.25 computed as 1.2499999999999998) does
  // not push a winding into the next class.
  EXPECT_EQ(surface_nodes_for_spacing(0.002, 0.0008), 32);
  EXPECT_EQ(upsampling_factor(32, rho, 0.5 * rho), 3);
  EXPECT_EQ(upsampling_factor(16, rho, 10.0 * rho), 1);
}

}  // namespace
}  // namespace ulvo
