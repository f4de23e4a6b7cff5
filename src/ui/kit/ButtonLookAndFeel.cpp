/*
 * Paints the kit's buttons: text buttons as pills with centred text, and toggles in a style chosen
 * by the public fields the owning control sets, all read again on each paint. drawToggleButton
 * picks a colour and a box: the whole button, a centred square, or a smaller square for the power
 * and record symbols. For plain toggles it fills or outlines that box. It then either draws the
 * state text and stops or, in icon mode, draws the power symbol, the record symbol or an icon from
 * buildIcon. Line widths and fonts come from CommonLookAndFeel per button, so every drawing scales
 * with the editor's metrics.
 */
#include "ui/kit/ButtonLookAndFeel.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// Adds the three corners as one closed triangle and fills it at once with the graphics' current
// colour; arrow heads are filled this way rather than stroked.
void fillTriangle(juce::Graphics& g, juce::Point<float> tip, juce::Point<float> a, juce::Point<float> b)
{
    juce::Path triangle;
    triangle.addTriangle(tip, a, b);
    g.fillPath(triangle);
}

void fillDot(juce::Graphics& g, float cx, float cy, float radius)
{
    // Turns a centre and radius into the bounding box fillEllipse expects: radius 3 at (10, 10)
    // fills the 6 x 6 square from (7, 7).
    g.fillEllipse(cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
}

// Appends the points as one open sub-path. The first point starts a new sub-path, so separate
// calls never join, and each later point adds a straight segment; an empty list adds nothing.
void polyline(juce::Path& path, std::initializer_list<juce::Point<float>> points)
{
    bool first = true;
    for (auto p : points)
    {
        if (first)
            path.startNewSubPath(p);
        else
            path.lineTo(p);
        first = false;
    }
}
} // namespace

void ButtonLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                             bool highlighted, bool down)
{
    // The steps apply in order: a highlight brightens the main colour, a press replaces it with
    // white, and grey fades whichever won to 40% alpha, so a grey pressed button is translucent
    // white.
    auto colour = mainColor;
    if (highlighted)
        colour = colour.brighter(0.4f);
    if (down)
        colour = juce::Colours::white;
    if (isGrey)
        colour = colour.withAlpha(0.4f);
    g.setColour(colour);
    const float height = static_cast<float>(button.getHeight());
    // A corner radius of half the height gives semicircular ends: a 30 px high button gets 15 px
    // corners.
    g.fillRoundedRectangle(0.0f, 0.0f, static_cast<float>(button.getWidth()), height, 0.5f * height);
}

juce::Font ButtonLookAndFeel::getTextButtonFont(juce::TextButton& button, int)
{
    // Starts from the editor's value font for this button; bigText overrides only its height.
    auto font = CommonLookAndFeel::getValueFont(button);
    if (bigText)
        font.setHeight(0.9f * static_cast<float>(button.getHeight()));
    return font;
}

void ButtonLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto font = getTextButtonFont(button, button.getHeight());
    g.setFont(font);
    g.setColour(juce::Colours::black);
    const float h = static_cast<float>(button.getHeight());
    // The text line height is the font height clamped between 10% and 80% of the button height.
    // With h = 30 and a bigText font of 27, t = min(27, 24) = 24 and the line starts at y = 15 -
    // 12 = 3, using at most two lines.
    const float t = std::max(0.1f * h, std::min(font.getHeight(), 0.8f * h));
    g.drawFittedText(button.getButtonText(), 0, static_cast<int>(h / 2.0f - t / 2.0f), button.getWidth(),
                     static_cast<int>(t), juce::Justification::centred, 2);
}

juce::String ButtonLookAndFeel::getToggleText(const juce::Button& button) const
{
    auto text = button.getButtonText();
    // Only a button without text of its own falls back to onText or offText by its state.
    if (text.isEmpty())
        text = button.getToggleState() ? onText : offText;
    // A zero or negative maxTextCharacterCount leaves the text whole; with 3, "OFF" stays as it is
    // and "Reverb" becomes "Rev".
    if (maxTextCharacterCount > 0 && text.length() > maxTextCharacterCount)
        text = text.substring(0, maxTextCharacterCount);
    return text;
}

void ButtonLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const float W = static_cast<float>(button.getWidth());
    const float H = static_cast<float>(button.getHeight());
    const bool on = button.getToggleState();

    // With custom colours, slot 2 is the on fill and slot 3 the off fill; grey then fades either
    // one, and the text starts in the same colour.
    auto colour = useCustomColors ? (on ? customColors[2] : customColors[3]) : mainColor;
    if (isGrey)
        colour = colour.withAlpha(0.4f);
    auto textColour = colour;

    const float side = std::min(W, H);
    juce::Rectangle<float> box(0.0f, 0.0f, W, H);
    // Symbol modes shrink the box to a centred square sized from the shorter side: 0.6 of it for
    // power, 0.5 for record, and 0.3 when both flags are set. With W = 100 and H = 40, a power
    // button's box is 24 x 24 with its corner at (38, 8).
    if (isStateButton || isRecordButton)
    {
        // Symbol modes draw no background.
        const float q = isStateButton ? (isRecordButton ? 0.3f : 0.6f) * side : 0.5f * side;
        box = juce::Rectangle<float>(q, q).withCentre({ W / 2.0f, H / 2.0f });
    }
    else
    {
        if (forceSquare)
            box = juce::Rectangle<float>(side, side).withCentre({ W / 2.0f, H / 2.0f });
        g.setColour(colour);
        // An on box is filled solid and its text turns black, or custom slot 0.
        if (on)
        {
            g.fillRect(box);
            textColour = useCustomColors ? customColors[0] : juce::Colours::black;
        }
        else
        {
            // The off gradient always uses customColors[3], darkened at the top and plain at the
            // bottom, both at 20% alpha, whether or not useCustomColors is set.
            if (drawGradient)
            {
                g.setGradientFill(juce::ColourGradient(customColors[3].darker(1.5f).withAlpha(0.2f), 0.0f, 0.0f,
                                                       customColors[3].withAlpha(0.2f), 0.0f, H, false));
                g.fillRect(box);
            }
            if (drawOutline)
                g.drawRect(box, CommonLookAndFeel::getRectLineWidth(button));
            if (useCustomColors)
                textColour = customColors[1];
        }
    }

    // Outside icon mode every toggle, the symbol modes included, shows its text here and returns,
    // so the power and record symbols appear only with isWaveform set.
    if (!isWaveform)
    {
        auto font = CommonLookAndFeel::getValueFont(button);
        // bigText fixes the height at 60% of the button; otherwise the value font's height is
        // clamped to 10%–90% of it. For example, H = 20 and a font of 24 give t = 18 and a top
        // edge of 1.
        const float t = bigText ? 0.6f * H : std::max(0.1f * H, std::min(font.getHeight(), 0.9f * H));
        font.setHeight(t);
        g.setFont(font);
        g.setColour(textColour);
        g.drawFittedText(getToggleText(button), 0, static_cast<int>(H / 2.0f - t / 2.0f), button.getWidth(),
                         static_cast<int>(t), juce::Justification::centred, 2);
        return;
    }

    const float lineWidth = CommonLookAndFeel::getLineWidth(button);
    // q is the side of the box and (x0, y0) its corner within the button.
    const float x0 = box.getX();
    const float y0 = box.getY();
    const float q = box.getWidth();
    if (isStateButton)
    {
        // The power symbol uses the main colour with custom colours ignored, at full alpha only
        // when the toggle is on and not grey.
        g.setColour(mainColor.withAlpha(on && !isGrey ? 1.0f : 0.4f));
        juce::Path power;
        // A stem runs from the centre up to the top edge, then an arc of radius q / 2 runs from
        // 0.2π to 1.8π clockwise from twelve o'clock, leaving a gap at the top where the stem
        // stands.
        power.startNewSubPath(x0 + q / 2.0f, y0 + q / 2.0f);
        power.lineTo(x0 + q / 2.0f, y0);
        power.addCentredArc(x0 + q / 2.0f, y0 + q / 2.0f, q / 2.0f, q / 2.0f, 0.0f, 0.2f * pi, 1.8f * pi, true);
        g.strokePath(power, juce::PathStrokeType(1.5f * lineWidth, juce::PathStrokeType::curved,
                                                 juce::PathStrokeType::rounded));
        return;
    }
    if (isRecordButton)
    {
        g.setColour(Tolven::white);
        // A white ring 4 line widths outside the box, stroked 3 line widths thick, surrounds the
        // red mark. The mark is a rounded square of 0.6 q centred in the box when on, and a full
        // circle when off.
        g.drawEllipse(x0 - 4.0f * lineWidth, y0 - 4.0f * lineWidth, q + 8.0f * lineWidth, q + 8.0f * lineWidth,
                      3.0f * lineWidth);
        g.setColour(juce::Colours::red);
        if (on)
            g.fillRoundedRectangle(x0 + 0.2f * q, y0 + 0.2f * q, 0.6f * q, 0.6f * q, 3.0f * lineWidth);
        else
            g.fillEllipse(box);
        return;
    }

    // Icons are white, faded to 40% when grey; buildIcon fills its dots and heads with this colour
    // before the returned lines are stroked.
    g.setColour(juce::Colours::white.withAlpha(isGrey ? 0.4f : 1.0f));
    // Only the box's size is passed; the icon's coordinates are measured from the button's origin.
    const auto icon = buildIcon(g, button, button.getButtonText(), box.getWidth(), box.getHeight());
    g.strokePath(icon, juce::PathStrokeType(lineWidth));
}

juce::Path ButtonLookAndFeel::buildIcon(juce::Graphics& g, const juce::Button& button, const juce::String& text,
                                        float bw, float bh) const
{
    using P = juce::Point<float>;
    // The icon's frame runs in x from 15% to 85% of the width, between y lines at 25% and 75% of
    // the height. F, a fifth of bh, sizes the arrow heads.
    const float X0 = 0.15f * bw;
    const float X1 = 0.85f * bw;
    const float Wi = 0.7f * bw;
    const float Yt = 0.25f * bh;
    const float Yb = 0.75f * bh;
    // Hi is negative, so adding multiples of Hi to Yb moves up. With bh = 40: Yt = 10, Yb = 30, Hi
    // = -20, Ym = 20 and F = 8.
    const float Hi = Yt - Yb;
    const float Xm = X0 + 0.5f * Wi;
    const float Ym = Yb + 0.5f * Hi;
    const float F = 0.4f * (Yb - Yt);
    const float lw = CommonLookAndFeel::getLineWidth(button);

    juce::Path path;
    // Names are matched exactly; an unknown name leaves the path empty, so nothing is stroked.
    if (text == "sin")
    {
        path.startNewSubPath(X0, bh / 2.0f);
        // 200 straight segments from X0 build the wave, with an amplitude of half Hi around the
        // middle line.
        for (int i = 0; i < 200; ++i)
            path.lineTo(X0 + static_cast<float>(i) * Wi / 200.0f,
                        bh / 2.0f + 0.5f * Hi * std::sin(static_cast<float>(i) / (200.0f * 0.15707963267948966f)));
    }
    else if (text == "tri")
        polyline(path, { P(X0, bh / 2.0f), P(X0 + 0.25f * Wi, Yt), P(X0 + 0.75f * Wi, Yb), P(X1, bh / 2.0f) });
    else if (text == "saw")
        polyline(path, { P(X0, Yb), P(X1, Yt), P(X1, Yb) });
    else if (text == "isaw")
        polyline(path, { P(X0, Yt), P(X1, Yb), P(X1, Yt) });
    else if (text == "sqr")
        polyline(path, { P(X0, bh / 2.0f), P(X0, Yt), P(Xm, Yt), P(Xm, Yb), P(X1, Yb), P(X1, bh / 2.0f) });
    else if (text == "rand")
    {
        // Six fixed steps, each a per-mille share of Hi above Yb; integer maths truncates both the
        // levels and the x positions to whole pixels.
        const int heights[] = { 400, 753, 104, 333, 912, 543 };
        path.startNewSubPath(X0, bh / 2.0f);
        for (int k = 0; k < 6; ++k)
        {
            // With Hi = -20 and a share of 400: -20 x 400 / 1000 = -8, so the step sits at y = 22.
            const float yk = static_cast<float>(static_cast<int>(Hi) * heights[k] / 1000) + Yb;
            path.lineTo(static_cast<float>(static_cast<int>(X0 + static_cast<float>(k) * Wi / 6.0f)), yk);
            path.lineTo(static_cast<float>(static_cast<int>(X0 + static_cast<float>(k + 1) * Wi / 6.0f)), yk);
        }
    }
    else if (text == "lowpass")
    {
        const float y1 = Yb + 0.75f * Hi;
        polyline(path, { P(X0, y1), P(X0 + 0.4f * Wi, y1) });
        // The middle control point at Yb + 1.5 Hi lies above the frame (y = 0 for bh = 40),
        // raising a bump before the fall to Yb.
        path.cubicTo(X0 + 0.69f * Wi, y1, X0 + 0.7f * Wi, Yb + 1.5f * Hi, X1, Yb);
    }
    else if (text == "hipass")
    {
        path.startNewSubPath(X0, Yb);
        path.cubicTo(X0 + 0.3f * Wi, Yb + 1.5f * Hi, X0 + 0.29f * Wi, Yb + 0.75f * Hi, X0 + 0.6f * Wi, Yb + 0.75f * Hi);
        path.lineTo(X1, Yb + 0.75f * Hi);
    }
    else if (text == "bandpass")
    {
        polyline(path, { P(X0, Yb), P(X0 + 0.25f * Wi, Yb) });
        // Both control points coincide, so the peak reaches Yb + 0.75 x 1.15 Hi: y = 12.75 for bh
        // = 40.
        path.cubicTo(X0 + 0.5f * Wi, Yb + 1.15f * Hi, X0 + 0.5f * Wi, Yb + 1.15f * Hi, X0 + 0.75f * Wi, Yb);
        path.lineTo(X1, Yb);
    }
    else if (text == "notch")
    {
        const float y1 = Yb + 0.75f * Hi;
        polyline(path, { P(X0, y1), P(X0 + 0.35f * Wi, y1) });
        // Control points below Yb pull the curve down from the upper level y1 into a dip between
        // 0.35 and 0.65 of the width.
        path.cubicTo(X0 + 0.5f * Wi, Yb - 0.15f * Hi, X0 + 0.5f * Wi, Yb - 0.15f * Hi, X0 + 0.65f * Wi, y1);
        path.lineTo(X1, y1);
    }
    else if (text == "lowshelf")
    {
        // The curve steps from the lower level yA (23 for bh = 40) up to yB (15).
        const float yA = Yb + 0.35f * Hi;
        const float yB = Yb + 0.75f * Hi;
        polyline(path, { P(X0, yA), P(X0 + 0.25f * Wi, yA) });
        path.cubicTo(X0 + 0.5f * Wi, yA, X0 + 0.5f * Wi, yB, X0 + 0.75f * Wi, yB);
        path.lineTo(X1, yB);
    }
    else if (text == "stop")
        polyline(path, { P(X0, Yt), P(X0 + 0.2f * Wi, Yt), P(X0 + 0.2f * Wi, Yb), P(X0 + 0.8f * Wi, Yb),
                         P(X0 + 0.8f * Wi, Yt), P(X1, Yt) });
    else if (text == "rampUpAndDown")
        polyline(path, { P(X0, Yt), P(X0 + 0.2f * Wi, Yt), P(X0 + 0.4f * Wi, Yb), P(X0 + 0.6f * Wi, Yb),
                         P(X0 + 0.8f * Wi, Yt), P(X1, Yt) });
    else if (text == "rampDown")
        polyline(path, { P(X0, Yt), P(X0 + 0.2f * Wi, Yt), P(X0 + 0.5f * Wi, Yb), P(X0 + 0.8f * Wi, Yb),
                         P(X0 + 0.8f * Wi, Yt), P(X1, Yt) });
    else if (text == "rampUp")
        polyline(path, { P(X0, Yt), P(X0 + 0.2f * Wi, Yt), P(X0 + 0.2f * Wi, Yb), P(X0 + 0.5f * Wi, Yb),
                         P(X0 + 0.8f * Wi, Yt), P(X1, Yt) });
    else if (text == "serial")
    {
        // An output line runs from the right edge to the centre, and four lines fan left to the
        // eighths of the frame (27.5, 22.5, 17.5 and 12.5 for bh = 40); a dot sits on the output
        // line.
        polyline(path, { P(X1, Ym), P(Xm, Ym) });
        for (int k = 0; k < 4; ++k)
        {
            const float yk = Yb + (static_cast<float>(k) + 0.5f) * 0.25f * Hi;
            polyline(path, { P(Xm, Ym), P(X0 + 0.25f * Wi, yk), P(X0, yk) });
        }
        fillDot(g, X0 + 0.75f * Wi, Ym, Wi / 10.0f);
    }
    else if (text == "parallel2")
    {
        polyline(path, { P(X1, Ym), P(X1 - 0.25f * Wi, Ym) });
        // Two branches sit at a quarter and three quarters of the frame's height. Each splits into
        // two inputs an eighth of the frame above and below, and carries a dot at the middle.
        for (const float share : { 0.25f, 0.75f })
        {
            const float yB = Yb + share * Hi;
            polyline(path, { P(X1 - 0.25f * Wi, Ym), P(Xm, yB), P(X0 + 0.25f * Wi, yB) });
            for (const float f : { -0.5f, 0.5f })
                polyline(path, { P(X0 + 0.25f * Wi, yB), P(X0 + Wi / 6.0f, yB + 0.25f * f * Hi),
                                 P(X0, yB + 0.25f * f * Hi) });
            fillDot(g, Xm, yB, Wi / 10.0f);
        }
    }
    else if (text == "parallel4")
    {
        polyline(path, { P(X1, Ym), P(X1 - 0.25f * Wi, Ym) });
        // Four branches sit at the same eighths as the serial icon, each with a dot a quarter of
        // the way in from the left.
        for (int k = 0; k < 4; ++k)
        {
            const float yk = Yb + (static_cast<float>(k) + 0.5f) * 0.25f * Hi;
            polyline(path, { P(X1 - 0.25f * Wi, Ym), P(Xm, yk), P(X0, yk) });
            fillDot(g, X0 + 0.25f * Wi, yk, Wi / 10.0f);
        }
    }
    else if (text == "forward")
    {
        polyline(path, { P(X0, Ym), P(X1, Ym) });
        polyline(path, { P(X1, Yt), P(X1, Yb) });
        // The head reaches F back from its tip at X1 and F above and below Ym; the bar at X1 spans
        // the frame's full height.
        fillTriangle(g, P(X1, Ym), P(X1 - F, Ym - F), P(X1 - F, Ym + F));
    }
    else if (text == "forward/forward")
    {
        // The shafts sit F above and below the middle and stop one line width short of X1, which
        // is inside the filled heads when lw is below F.
        polyline(path, { P(X0, Ym - F), P(X1 - lw, Ym - F) });
        polyline(path, { P(X0, Ym + F), P(X1 - lw, Ym + F) });
        fillTriangle(g, P(X1, Ym - F), P(X1 - F, Ym), P(X1 - F, Ym - 2.0f * F));
        fillTriangle(g, P(X1, Ym + F), P(X1 - F, Ym), P(X1 - F, Ym + 2.0f * F));
    }
    else if (text == "forward/backward")
    {
        polyline(path, { P(X0, Ym - F), P(X1 - lw, Ym - F) });
        fillTriangle(g, P(X1, Ym - F), P(X1 - F, Ym), P(X1 - F, Ym - 2.0f * F));
        // The lower arrow points left: its shaft starts one line width in from X0 and its head's
        // tip is at X0.
        polyline(path, { P(X0 + lw, Ym + F), P(X1, Ym + F) });
        fillTriangle(g, P(X0, Ym + F), P(X0 + F, Ym), P(X0 + F, Ym + 2.0f * F));
    }
    // Dots and heads are already painted; only the lines are returned.
    return path;
}
