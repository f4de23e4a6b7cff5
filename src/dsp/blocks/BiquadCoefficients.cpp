#include "dsp/blocks/BiquadCoefficients.h"

#include <cmath>
#include <complex>
#include <numbers>

void BiquadCoefficients::calculateParams(float frequency, float resonance, float gain, BiquadFilterType type)
{
    const int typeIndex = static_cast<int>(type);
    if (typeIndex < 0 || typeIndex > 7)
        return;

    const float k = std::tan(static_cast<float>(std::numbers::pi * static_cast<double>(frequency)
                                                / static_cast<double>(sampleRate)));
    const float q = static_cast<float>(std::pow(10.0, static_cast<double>(resonance) * 0.05));
    const float level = type == BiquadFilterType::Peak ? gain : resonance;
    const float v = static_cast<float>(std::pow(10.0, std::fabs(static_cast<double>(level)) / 20.0));
    const bool boost = level >= 0.0f;

    const float k2 = k * k;
    const float l = k / q;
    const float n = 1.0f / (1.0f + l + k2);
    const float s = std::sqrt(2.0f * v) * k;
    const double kd = static_cast<double>(k);
    const double p = 1.0 + std::numbers::sqrt2 * kd + kd * kd;
    const double m = 1.0 - std::numbers::sqrt2 * kd + kd * kd;

    switch (type)
    {
        case BiquadFilterType::LowPass:
            b0 = k2 * n;
            b1 = 2.0f * b0;
            b2 = b0;
            a1 = 2.0f * (k2 - 1.0f) * n;
            a2 = (1.0f - l + k2) * n;
            break;
        case BiquadFilterType::HighPass:
            b0 = n;
            b1 = -2.0f * n;
            b2 = n;
            a1 = 2.0f * (k2 - 1.0f) * n;
            a2 = (1.0f - l + k2) * n;
            break;
        case BiquadFilterType::BandPass:
            b0 = l * n;
            b1 = 0.0f;
            b2 = -l * n;
            a1 = 2.0f * (k2 - 1.0f) * n;
            a2 = (1.0f - l + k2) * n;
            break;
        case BiquadFilterType::Notch:
            b0 = (1.0f + k2) * n;
            b1 = 2.0f * (k2 - 1.0f) * n;
            b2 = b0;
            a1 = 2.0f * (k2 - 1.0f) * n;
            a2 = (1.0f - l + k2) * n;
            break;
        case BiquadFilterType::Peak:
        {
            // A cut is the boost with the zeros' and the poles' bandwidth terms swapped.
            const float kq = (1.0f / q) * k;
            const float vkq = (v / q) * k;
            const float zeros = boost ? vkq : kq;
            const float poles = boost ? kq : vkq;
            const float d = 1.0f / (1.0f + poles + k2);
            b0 = (1.0f + zeros + k2) * d;
            b1 = 2.0f * (k2 - 1.0f) * d;
            b2 = (1.0f - zeros + k2) * d;
            a1 = 2.0f * (k2 - 1.0f) * d;
            a2 = (1.0f - poles + k2) * d;
            break;
        }
        case BiquadFilterType::LowShelf:
            if (boost)
            {
                const float d = static_cast<float>(1.0 / p);
                b0 = (1.0f + s + v * k2) * d;
                b1 = 2.0f * (v * k2 - 1.0f) * d;
                b2 = (1.0f - s + v * k2) * d;
                a1 = 2.0f * (k2 - 1.0f) * d;
                a2 = static_cast<float>(m * static_cast<double>(d));
            }
            else
            {
                const float d = 1.0f / (1.0f + s + v * k2);
                b0 = static_cast<float>(p * static_cast<double>(d));
                b1 = 2.0f * (k2 - 1.0f) * d;
                b2 = static_cast<float>(m * static_cast<double>(d));
                a1 = 2.0f * (v * k2 - 1.0f) * d;
                a2 = (1.0f - s + v * k2) * d;
            }
            break;
        case BiquadFilterType::HighShelf:
            if (boost)
            {
                const float d = static_cast<float>(1.0 / p);
                b0 = (v + s + k2) * d;
                b1 = 2.0f * (k2 - v) * d;
                b2 = (v - s + k2) * d;
                a1 = 2.0f * (k2 - 1.0f) * d;
                a2 = static_cast<float>(m * static_cast<double>(d));
            }
            else
            {
                const float d = 1.0f / (v + s + k2);
                b0 = static_cast<float>(p * static_cast<double>(d));
                b1 = 2.0f * (k2 - 1.0f) * d;
                b2 = static_cast<float>(m * static_cast<double>(d));
                a1 = 2.0f * (k2 - v) * d;
                a2 = (v - s + k2) * d;
            }
            break;
        case BiquadFilterType::AllPass:
            b0 = (1.0f - l + k2) * n;
            b1 = 2.0f * (k2 - 1.0f) * n;
            b2 = (1.0f + l + k2) * n;
            a1 = 2.0f * (k2 - 1.0f) * n;
            a2 = (1.0f - l + k2) * n;
            break;
    }
}

double BiquadCoefficients::magnitudeForFrequency(double x) const
{
    const double w = std::numbers::pi * x;
    const std::complex<double> z1 = std::polar(1.0, w);
    const std::complex<double> z2 = std::polar(1.0, 2.0 * w);
    const std::complex<double> numerator = static_cast<double>(b0) * z2 + static_cast<double>(b1) * z1
                                           + static_cast<double>(b2);
    const std::complex<double> denominator = z2 + static_cast<double>(a1) * z1 + static_cast<double>(a2);
    return std::abs(numerator) / std::abs(denominator);
}
