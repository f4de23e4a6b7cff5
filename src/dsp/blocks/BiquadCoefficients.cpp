/*
 * Computes the five normalized coefficients of one biquad for eight response types, and evaluates
 * the magnitude response of the result. calculateParams derives k from the frequency and
 * sampleRate, builds shared terms, and writes b0..b2, a1 and a2 already divided by a0, so the
 * denominator's leading 1 stays implicit. magnitudeForFrequency reads only those five fields, so
 * it reflects the last successful calculateParams call.
 */
#include "dsp/blocks/BiquadCoefficients.h"

#include <cmath>
#include <complex>
#include <numbers>

void BiquadCoefficients::calculateParams(float frequency, float resonance, float gain, BiquadFilterType type)
{
    const int typeIndex = static_cast<int>(type);
    if (typeIndex < 0 || typeIndex > 7)
        return;

    // k is the prewarped frequency tan(pi f / fs); at f = fs/4 (11025 Hz at 44100 Hz) k = 1, and
    // it grows without bound as f nears Nyquist.
    const double k = std::tan(std::numbers::pi * static_cast<double>(frequency) / sampleRate);
    // Resonance in dB becomes Q: 0 dB gives Q = 1 and 20 dB gives Q = 10.
    const double q = std::pow(10.0, static_cast<double>(resonance) * 0.05);
    const double level = static_cast<double>(type == BiquadFilterType::Peak ? gain : resonance);
    // v is the linear size of |level| (6 dB gives about 2). The sign lives in boost, so a cut uses
    // the same v with the boost formulas inverted.
    const double v = std::pow(10.0, std::fabs(level) / 20.0);
    const bool boost = level >= 0.0;

    const double k2 = k * k;
    const double l = k / q;
    // n is 1 / a0 for the types that share the denominator 1 + k/Q + k^2: low pass, high pass,
    // band pass, notch and all pass.
    const double n = 1.0 / (1.0 + l + k2);
    // s, p and m serve only the shelves, which ignore q; p and m are 1 ± sqrt2·k + k^2, the
    // denominators of the Q = 1/sqrt2 section.
    const double s = std::sqrt(2.0 * v) * k;
    const double p = 1.0 + std::numbers::sqrt2 * k + k2;
    const double m = 1.0 - std::numbers::sqrt2 * k + k2;

    switch (type)
    {
        case BiquadFilterType::LowPass:
            b0 = k2 * n;
            b1 = 2.0 * b0;
            b2 = b0;
            a1 = 2.0 * (k2 - 1.0) * n;
            a2 = (1.0 - l + k2) * n;
            break;
        case BiquadFilterType::HighPass:
            b0 = n;
            b1 = -2.0 * n;
            b2 = n;
            a1 = 2.0 * (k2 - 1.0) * n;
            a2 = (1.0 - l + k2) * n;
            break;
        case BiquadFilterType::BandPass:
            b0 = l * n;
            b1 = 0.0;
            b2 = -l * n;
            a1 = 2.0 * (k2 - 1.0) * n;
            a2 = (1.0 - l + k2) * n;
            break;
        case BiquadFilterType::Notch:
            b0 = (1.0 + k2) * n;
            b1 = 2.0 * (k2 - 1.0) * n;
            b2 = b0;
            a1 = 2.0 * (k2 - 1.0) * n;
            a2 = (1.0 - l + k2) * n;
            break;
        case BiquadFilterType::Peak:
        {
            // A cut is the boost with the zeros' and the poles' bandwidth terms swapped.
            const double kq = (1.0 / q) * k;
            const double vkq = (v / q) * k;
            // At 0 dB v = 1, so zeros equals poles and the numerator matches the denominator,
            // giving a flat response.
            const double zeros = boost ? vkq : kq;
            const double poles = boost ? kq : vkq;
            const double d = 1.0 / (1.0 + poles + k2);
            b0 = (1.0 + zeros + k2) * d;
            b1 = 2.0 * (k2 - 1.0) * d;
            b2 = (1.0 - zeros + k2) * d;
            a1 = 2.0 * (k2 - 1.0) * d;
            a2 = (1.0 - poles + k2) * d;
            break;
        }
        case BiquadFilterType::LowShelf:
            if (boost)
            {
                const double d = 1.0 / p;
                b0 = (1.0 + s + v * k2) * d;
                b1 = 2.0 * (v * k2 - 1.0) * d;
                b2 = (1.0 - s + v * k2) * d;
                a1 = 2.0 * (k2 - 1.0) * d;
                a2 = m * d;
            }
            else
            {
                // The cut shelf is the reciprocal of the boost: numerator and denominator trade
                // places and are renormalized by the new leading term.
                const double d = 1.0 / (1.0 + s + v * k2);
                b0 = p * d;
                b1 = 2.0 * (k2 - 1.0) * d;
                b2 = m * d;
                a1 = 2.0 * (v * k2 - 1.0) * d;
                a2 = (1.0 - s + v * k2) * d;
            }
            break;
        case BiquadFilterType::HighShelf:
            if (boost)
            {
                const double d = 1.0 / p;
                b0 = (v + s + k2) * d;
                b1 = 2.0 * (k2 - v) * d;
                b2 = (v - s + k2) * d;
                a1 = 2.0 * (k2 - 1.0) * d;
                a2 = m * d;
            }
            else
            {
                const double d = 1.0 / (v + s + k2);
                b0 = p * d;
                b1 = 2.0 * (k2 - 1.0) * d;
                b2 = m * d;
                a1 = 2.0 * (k2 - v) * d;
                a2 = (v - s + k2) * d;
            }
            break;
        case BiquadFilterType::AllPass:
            b0 = (1.0 - l + k2) * n;
            b1 = 2.0 * (k2 - 1.0) * n;
            b2 = (1.0 + l + k2) * n;
            a1 = 2.0 * (k2 - 1.0) * n;
            a2 = (1.0 - l + k2) * n;
            break;
    }
}

double BiquadCoefficients::magnitudeForFrequency(double x) const
{
    // x = 1 gives w = pi, the Nyquist frequency. Both polynomials are multiplied by z^2, so only
    // the positive powers z1 = e^{jw} and z2 = e^{2jw} appear.
    const double w = std::numbers::pi * x;
    const std::complex<double> z1 = std::polar(1.0, w);
    const std::complex<double> z2 = std::polar(1.0, 2.0 * w);
    const std::complex<double> numerator = b0 * z2 + b1 * z1 + b2;
    const std::complex<double> denominator = z2 + a1 * z1 + a2;
    // For the low pass at x = 0 both z values are 1. The numerator is 4k²n, and the denominator 1
    // + 2(k²−1)n + (1−l+k²)n also reduces to 4k²n, so the DC gain is exactly 1.
    return std::abs(numerator) / std::abs(denominator);
}
