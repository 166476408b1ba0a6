"""The 48 transfer curves in menu order, as CURVES: (name, build, lowDriveComp,
highDriveComp), where build() returns the 501 values over u = -5 .. 5.

Curves given by a rule sample the rule. The others are drawn through their
characteristic points: every point listed below is met exactly (to float
precision), peaks and dips sit on the listed points, and everything between is
as smooth as the points allow (see shaping.rising and shaping.smooth).
Odd curves are designed for u >= 0 and mirrored, even ones reflected."""

import math

from shaping import Hermite, even, mirrored, odd, polyline, sample, split
from smoothfit import rising, smooth


def sign(u):
    return (u > 0) - (u < 0)


def linear():
    return sample(lambda u: u / 5)


def invert():
    return sample(lambda u: -u / 5)


def fat():
    return odd(rising([(0, 0), (0.2, 0.841), (0.5, 0.934), (1, 0.978), (2, 0.996),
                       (3, 0.998), (5, 1)], start_bend=0, concave=True))


def shy():
    return odd(smooth([(0, 0), (0.2, 0.602), (0.58, 0.808), (1.12, 0.781), (2, 0.804),
                       (3, 0.858), (5, 1)], start_bend=0))


def circle():
    return odd(lambda a: math.sqrt(1 - (1 - a / 5) ** 2))


def stressed():
    # The point at 4 keeps the long tail from wobbling.
    return odd(rising([(0, 0), (0.2, 0.892), (0.5, 0.938), (1, 0.958), (2, 0.971),
                       (3, 0.982), (4, 0.9915), (5, 1)], start_bend=0, concave=True))


def slide():
    return odd(smooth([(0, 0), (0.2, 0.896), (0.32, 1), (0.5, 0.933), (1, 0.382),
                       (1.47, 0), (2, -0.306), (3, -0.676), (5, -1)], start_bend=0))


def fresh():
    return odd(smooth([(0, 0), (0.2, 0.878), (0.36, 1), (0.9, 0.2), (1.62, 1),
                       (2, 0.867), (3, 0.114), (3.4, 0), (5, 1)], start_bend=0))


def sabertooth():
    return odd(smooth([(0, 0), (0.2, 0.605), (0.38, 0.362), (1, 0.624), (2, 0.812),
                       (3, 0.913), (5, 1)], start_bend=0))


def brickwall():
    return sample(lambda u: float(sign(u)))


def crisp():
    # Each side bends on its own; the slope changes at the origin (0.61 below, 0.98 above).
    # The soft side's points sit within their rounding where a falling slope can meet them.
    soft = rising([(0, 0), (0.2, 0.1224), (0.5, 0.3058), (1, 0.465), (2, 0.6056),
                   (3, 0.7374), (5, 1)], concave=True)
    steep = rising([(0, 0), (0.2, 0.197), (0.5, 0.491), (1, 0.871), (2, 0.930), (3, 0.962),
                    (4, 0.984), (5, 1)], concave=True)
    return split(lambda a: -soft(a), steep)


def loose():
    return sample(smooth([(-5, -0.465), (-2.4, -0.847), (-2, -0.791), (-1, -0.417),
                          (-0.2, -0.064), (0, 0), (0.2, 0.073), (0.5, 0.363), (1, 0.670),
                          (2, 0.763), (3, 0.845), (5, 1)]))


def ripple():
    return sample(smooth([(-5, -1), (-2, -0.940), (-1, -0.861), (-0.46, -0.399),
                          (-0.3, -0.712), (0, 0), (0.2, 0.378), (0.5, 0.740),
                          (1, 0.913), (2, 0.945), (5, 1)]))


def dented():
    return sample(smooth([(-5, -1), (-1, -1), (-0.5, -0.974), (-0.2, -0.863), (0, 0),
                          (0.2, 0.735), (0.56, 0.922), (1, 0.841), (2, 0.631),
                          (3, 0.507), (5, 0.442)]))


def lifted():
    shelf = rising([(0, 0), (0.2, 0.305), (1, 0.338), (2, 0.354), (5, 0.375)], concave=True)
    rise = rising([(0, 0), (0.2, 0.405), (0.5, 0.755), (1, 0.924), (2, 0.959), (5, 1)],
                  concave=True)
    return split(lambda a: -shelf(a), rise)


def stinger():
    return sample(smooth([(-5, 1), (-3.19, 0), (-2, -0.621), (-1.06, -0.985),
                          (-0.58, -1), (0, 0), (0.2, 0.169), (0.58, 0.495), (0.76, 0.460),
                          (1, 0.477), (2, 0.780), (3, 0.897), (5, 1)]))


def abrupt():
    return sample(smooth([(-5, -1), (-3.33, 0), (-2.96, 0.410), (-2.55, 0), (-2.18, -0.354),
                          (-1.77, 0), (-1.38, 0.408), (-1.01, 0), (-0.54, -1), (0, 0),
                          (0.2, 0.114), (0.5, 0.212), (1, 0.325), (2, 0.932), (3, 0.968),
                          (5, 1)]))


def rough():
    return sample(polyline([(-5, -1), (-1.5971, -0.8817), (-0.9654, 0.1481),
                            (-0.1952, -0.3365), (0, 0), (0.2115, 0.3315), (0.4712, 0.3315),
                            (1.5788, 0.7971), (3.3356, 0.7971), (5, 1)]))


def amp():
    return odd(rising([(0, 0), (0.2, 0.253), (0.5, 0.515), (1, 0.779), (2, 0.933),
                       (3, 0.972), (5, 1)], start_bend=0, concave=True))


def razor():
    knots = [(0, 0), (0.2, 0.422), (0.5, 0.816), (1, 0.920)]
    # Eight ripples between 1.2 and 4.8, their peaks and dips on sample points.
    for j in range(17):
        knots.append((round((1.2 + 0.225 * j) * 50) / 50, 0.954 if j % 2 == 0 else 0.897))
    knots.append((5, 1))
    return odd(smooth(knots, start_bend=0))


def neat_fold():
    # One rising quarter, steeper than a sine near its zero, repeated mirrored:
    # 0 at 0, 2 at 1, 0 at 2, -2 at 3, 0 at 4, 2 at 5.
    quarter = rising([(0, 0), (0.2, 0.765), (0.4, 1.360), (0.6, 1.742), (0.8, 1.942), (1, 2)],
                     start_bend=0, end_slope=0, concave=True)

    def fold(a):
        phase = (a + 1) % 4 - 1          # -1 .. 3, so that the quarter around 0 is -1 .. 1
        if phase <= 1:
            return quarter(phase) if phase >= 0 else -quarter(-phase)
        return quarter(2 - phase) if phase <= 2 else -quarter(phase - 2)
    return odd(fold)


def bumpy():
    return odd(smooth([(0, 0), (0.2, 0.422), (0.5, 0.764), (1, 0.974), (1.34, 1),
                       (3, 0.803), (3.51, 0), (5, -1)], start_bend=0))


def wavy():
    # The wave peaks early in its positive halves and dips late in its negative
    # ones. At 1 to 4 it is -0.0008, so its zeros sit within a sample of each
    # integer and y reads 0.199 at 1 and 0.399 at 2; at 0 and 5 it is exactly 0.
    knots = [(0, 0), (5, 0)]
    for n in range(5):
        if n > 0:
            knots.append((n, -0.0008))
        if n % 2 == 0:
            knots += [(n + 0.2, 0.046), (n + 0.4, 0.0530), (n + 0.5, 0.0500)]
        else:
            knots += [(n + 0.5, -0.0505), (n + 0.6, -0.0540), (n + 0.8, -0.0465)]
    wave = smooth(sorted(knots), start_bend=0)
    return odd(lambda a: a / 5 + wave(a))


def hook():
    return odd(smooth([(0, 0), (0.2, 0.361), (0.38, 0.492), (0.5, 0.389), (0.67, 0),
                       (1, -0.646), (2.22, -0.930), (3, -0.846), (4.37, 0), (5, 1)],
                      start_bend=0))


def wobbly():
    return odd(smooth([(0, 0), (0.2, 0.103), (0.4, 0.023), (1, 0.221), (2, 0.280),
                       (3, 0.732), (5, 1)], start_bend=0))


def pixelated():
    # Steps of 0.1 in u are 5 samples; integer arithmetic keeps the step edges exact.
    return [math.copysign(0.02 * -(-abs(k - 250) // 5), k - 250) if k != 250 else 0.0
            for k in range(501)]


def mountains():
    return sample(polyline(mirrored([
        (0, 0), (0.16, 0.4628), (0.18, 0.5047), (0.36, 0.454), (0.38, 0.4911),
        (0.64, 0.4218), (0.66, 0.4647), (0.92, 0.392), (0.94, 0.9974), (1.56, 0.826),
        (1.58, 0.8828), (1.92, 0.7933), (1.94, 0.8458), (2.3, 0.7512), (2.32, 0.8024),
        (3, 0.5026), (3.02, 0.5948), (5, 0)])))


def comb():
    return odd(smooth([(0, 0), (0.5, 1), (1, 0.115), (1.5, 1), (2, 0.099), (2.5, 1),
                       (3, 0.081), (3.5, 1), (4, 0.058), (4.5, 1), (5, 0)],
                      start_bend=0))


def winding():
    return odd(smooth([(0, 0), (0.2, -0.376), (0.5, -0.604), (0.67, 0), (0.9, 1),
                       (1.6, 0.044), (2.28, 0.889), (2.61, 0), (2.9, -0.752), (3.21, 0),
                       (3.38, 0.378), (3.71, 0), (4.16, -0.524), (4.67, 0), (5, 1)],
                      start_bend=0))


def zig_zag_peaks():
    peaks = [0.193, 0.386, 0.5787, 0.7714, 0.964]
    remaining = 21
    first = 0.1926
    shrink = 2 * (first * remaining - (5 - peaks[-1])) / (remaining * (remaining - 1))
    for j in range(remaining):
        peaks.append(peaks[-1] + first - shrink * j)
    peaks[-1] = 5.0
    return peaks


def zig_zag():
    points = [(0, 0)] + [(p, 1 if j % 2 == 0 else -1) for j, p in enumerate(zig_zag_peaks())]
    return sample(polyline(mirrored(points)))


def bars():
    def bar(k):
        m = abs(k - 250)
        if m == 250:
            return math.copysign(1.0, k - 250)
        return math.copysign(1.0, k - 250) if m != 0 and (m // 10) % 2 == 0 else 0.0
    return [bar(k) for k in range(501)]


def triangle_minus():
    return sample(lambda u: -min(abs(u), 1))


def triangle_plus():
    return sample(lambda u: min(abs(u), 1))


def samurai():
    depth = rising([(0, 0), (0.2, 0.027), (0.5, 0.172), (1, 0.658), (2, 0.874), (3, 0.938),
                    (5, 1)], start_slope=0)
    return even(lambda a: -depth(a))


def horns():
    # A rectifier: the two sides meet in a point at the origin.
    return even(smooth([(0, 0), (0.2, 0.572), (0.7, 0.789), (2.78, 0.640), (5, 1)]))


def manta():
    return even(smooth([(0, 0), (0.2, -0.064), (0.6, -0.871), (0.82, -0.489), (1, -0.543),
                        (2, -0.794), (3, -0.903), (5, -1)], start_slope=0))


def gorge():
    ramp = lambda a: min(0.092 * a, 0.148)
    return split(ramp, gorge_steps())


def gorge_steps():
    """Treads that rise slowly, joined by smooth risers: five small uneven steps up
    to 1.4, a step up to the straight stretch from 1.6, a step up to the last
    straight stretch at 3.6."""
    tread_slope = 0.02
    knots = [(0, 0, 0)]
    for start, end, level in [(0.11, 0.27, 0.0522), (0.37, 0.60, 0.0885), (0.68, 0.80, 0.161),
                              (0.88, 1.12, 0.2326), (1.20, 1.44, 0.258)]:
        rise = tread_slope * (end - start)
        knots += [(start, level, tread_slope), (end, level + rise, tread_slope)]
    middle = lambda a: 0.399 + 0.09 * (a - 1.6)
    top_slope = (1 - 0.838) / (5 - 3.6)
    knots.append((1.6, middle(1.6), 0.09))

    def with_riser_from(a):
        return Hermite(knots + [(a, middle(a), 0.09), (3.6, 0.838, top_slope), (5, 1, top_slope)])

    # Start the upper riser where it has climbed to 0.549 by 3.2.
    low, high = 2.6, 3.2
    for _ in range(60):
        a = (low + high) / 2
        low, high = (a, high) if with_riser_from(a)(3.2) > 0.549 else (low, a)
    return with_riser_from((low + high) / 2)


def spring():
    fall = rising([(0, 0), (0.2, 0.272), (0.5, 0.569), (1, 0.803), (2, 0.875), (3, 0.923),
                   (5, 1)], concave=True)
    touches = [(0, 0)]
    for low, high in [(0.56, 1.12), (1.66, 2.22), (2.78, 3.34), (3.88, 4.44)]:
        touches += [(low, -1), (high, 0)]
    touches.append((5, -1))
    # The sides meet in a point at the origin; the oscillation starts level there.
    return split(lambda a: -fall(a), smooth(touches, start_slope=0, end_slope=0))


def pinch():
    return odd(rising([(0, 0), (0.2, 0.108), (0.5, 0.250), (1, 0.453), (2, 0.639),
                       (3, 0.760), (5, 1)], start_bend=0, concave=True))


def cultured():
    # Stays within 0.01 of (|u| / 5)^0.785 but, unlike that power, has a finite
    # slope at the origin.
    return odd(rising([(0, 0), (0.2, 0.071), (0.5, 0.158), (1, 0.280), (2, 0.489),
                       (3, 0.673), (5, 1)], start_bend=0, concave=True))


def plain():
    return odd(rising([(0, 0), (0.2, 0.310), (0.5, 0.678), (1, 0.890), (2, 0.973),
                       (3, 0.988), (5, 1)], start_bend=0, concave=True))


def sharp():
    return odd(smooth([(0, 0), (0.2, 0.333), (0.5, 0.832), (0.62, 0.999), (1, 0.969),
                       (2, 0.870), (3, 0.764), (5, 0.548)], start_bend=0))


def worn():
    # Irregular in both spacing and height, and never steep enough to make it fall.
    ripple = smooth([(0, 0), (0.2, -0.007), (0.32, -0.011), (0.5, 0.001), (0.7, 0.014),
                     (1, 0.001), (1.25, -0.016), (1.6, 0.009), (2, 0.0), (2.35, 0.021),
                     (2.7, 0.004), (3, -0.006), (3.3, -0.019), (3.75, 0.012),
                     (4.1, -0.004), (4.45, 0.018), (4.8, -0.008), (5, 0)], start_bend=0)
    return odd(lambda a: a / 5 + ripple(a))


def dome():
    return sample(polyline(mirrored([(0, 0), (0.4375, 0.3936), (0.6365, 0.5425),
                                     (0.9481, 0.6758), (1.4327, 0.79), (2.774, 1),
                                     (5, 1)])))


def gate():
    slope = 0.217119
    knee = rising([(0.26, 0), (0.3, 0.000306), (0.4, 0.006287), (0.5, 1 - slope * 4.5)],
                  start_slope=0, start_bend=0, end_slope=slope, end_bend=0)
    return odd(lambda a: 0.0 if a <= 0.26 else knee(a) if a < 0.5 else 1 - slope * (5 - a))


def rev_gate():
    # Straight, then a quick round-off into the peak: the slope falls from 1 to 0
    # as (1 - s)^4 over the 0.06 before it.
    fall = smooth([(0.34, 0.292), (0.5, 0.162), (0.6, 0.044), (0.7, 0.012), (0.88, 0)],
                  start_slope=0, end_slope=0)

    def shape(a):
        if a <= 0.28:
            return a
        if a <= 0.34:
            return 0.28 + 0.012 * (1 - (1 - (a - 0.28) / 0.06) ** 5)
        return fall(a) if a < 0.88 else 0.0
    return odd(shape)


def hard_clip():
    return sample(lambda u: max(-1.0, min(1.0, u)))


def soft_clip():
    bend = rising([(0.7, 0.7), (0.72, 0.7197), (0.8, 0.772), (1, 0.847), (1.4, 0.929),
                   (1.8, 0.974), (2, 0.988), (2.5, 1)], start_slope=1, start_bend=0,
                  end_slope=0, end_bend=0, concave=True)
    return odd(lambda a: a if a <= 0.7 else bend(a))


CURVES = [
    ("Linear", linear, 5, 1),
    ("Invert", invert, 5, 1),
    ("Fat", fat, 0.22, 0.187),
    ("Shy", shy, 0.318, 0.225),
    ("Circle", circle, 0.679, 0.316),
    ("Stressed", stressed, 0.205, 0.19),
    ("Slide", slide, 0.213, 0.183),
    ("Fresh", fresh, 0.216, 0.183),
    ("Sabertooth", sabertooth, 0.311, 0.302),
    ("Brickwall", brickwall, 0.182, 0.182),
    ("Crisp", crisp, 1.017, 0.214),
    ("Loose", loose, 2.856, 0.277),
    ("Ripple", ripple, 0.372, 0.2),
    ("Dented", dented, 0.214, 0.182),
    ("Lifted", lifted, 0.485, 0.199),
    ("Stinger", stinger, 0.307, 0.182),
    ("Abrupt", abrupt, 0.412, 0.182),
    ("Rough", rough, 0.583, 0.354),
    ("Amp", amp, 0.782, 0.245),
    ("Razor", razor, 0.462, 0.198),
    ("Neat Fold", neat_fold, 0.259, 0.0918),
    ("Bumpy", bumpy, 0.464, 0.191),
    ("Wavy", wavy, 2.25, 0.936),
    ("Hook", hook, 0.538, 0.329),
    ("Wobbly", wobbly, 1.88, 0.863),
    ("Pixelated", pixelated, 4.34, 0.913),
    ("Mountains", mountains, 0.36, 0.361),
    ("Comb", comb, 0.235, 0.182),
    ("Winding", winding, 0.526, 0.182),
    ("Zig Zag", zig_zag, 0.195, 0.187),
    ("Bars", bars, 0.182, 0.182),
    ("Triangle-", triangle_minus, 1, 0.2),
    ("Triangle+", triangle_plus, 1, 0.2),
    ("Samurai", samurai, 1.5, 0.325),
    ("Horns", horns, 0.334, 0.232),
    ("Manta", manta, 0.5, 0.21),
    ("Gorge", gorge, 3.54, 0.795),
    ("Spring", spring, 0.729, 0.182),
    ("Pinch", pinch, 1.85, 0.434),
    ("Cultured", cultured, 2.8, 0.7),
    ("Plain", plain, 0.643, 0.209),
    ("Sharp", sharp, 0.6, 0.182),
    ("Worn", worn, 5.9, 1.085),
    ("Dome", dome, 1.115, 0.277),
    ("Gate", gate, 5, 1),
    ("Rev Gate", rev_gate, 1, 0.622),
    ("Hard Clip", hard_clip, 1, 0.2),
    ("Soft Clip", soft_clip, 1, 0.223),
]
