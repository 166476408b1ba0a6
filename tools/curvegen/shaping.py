"""Building blocks for the waveshaper tables: the sample grid, symmetric
assembly of a table from one half, polylines and piecewise-cubic curves."""

import bisect

LAST_INDEX = 500
CENTRE_INDEX = LAST_INDEX // 2
SAMPLES_PER_UNIT = 50          # grid step 0.02


def grid_u(k):
    """Input value of sample k, exact for every k: -5 + 0.02 k."""
    return (k - CENTRE_INDEX) / SAMPLES_PER_UNIT


def sample(f):
    return [f(grid_u(k)) for k in range(LAST_INDEX + 1)]


def odd(f_positive):
    """Table of the odd curve whose positive half is f_positive (f(0) must be 0)."""
    return sample(lambda u: f_positive(u) if u >= 0 else -f_positive(-u))


def even(f_positive):
    return sample(lambda u: f_positive(abs(u)))


def split(f_negative_side, f_positive_side):
    """Asymmetric curve: each side takes the distance from the origin, 0 at the origin."""
    return sample(lambda u: 0.0 if u == 0 else
                  (f_positive_side(u) if u > 0 else f_negative_side(-u)))


def polyline(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]

    def f(u):
        i = min(max(bisect.bisect_right(xs, u) - 1, 0), len(xs) - 2)
        t = (u - xs[i]) / (xs[i + 1] - xs[i])
        return ys[i] + t * (ys[i + 1] - ys[i])
    return f


def mirrored(points):
    """Odd completion of a point list that starts at (0, 0)."""
    negative = [(-x, -y) for x, y in reversed(points) if x > 0]
    return negative + list(points)


class Hermite:
    """Piecewise cubic Hermite curve through knots (x, y) or (x, y, slope).

    Missing slopes are the monotone (Fritsch-Carlson) choice, so the curve
    neither overshoots its knots nor wiggles between them; a knot where the
    data turn becomes a level extremum. Missing end slopes follow the shape-
    preserving three-point rule."""

    def __init__(self, knots):
        knots = sorted(knots, key=lambda k: k[0])
        self.xs = [k[0] for k in knots]
        self.ys = [k[1] for k in knots]
        self.ds = self._slopes([k[2] if len(k) > 2 else None for k in knots])

    def _slopes(self, given):
        xs, ys = self.xs, self.ys
        n = len(xs)
        h = [xs[i + 1] - xs[i] for i in range(n - 1)]
        delta = [(ys[i + 1] - ys[i]) / h[i] for i in range(n - 1)]
        d = [0.0] * n
        for i in range(1, n - 1):
            if delta[i - 1] * delta[i] <= 0:
                d[i] = 0.0
            else:
                w1 = 2 * h[i] + h[i - 1]
                w2 = h[i] + 2 * h[i - 1]
                d[i] = (w1 + w2) / (w1 / delta[i - 1] + w2 / delta[i])
        d[0] = self._end_slope(h[0], h[1] if n > 2 else h[0],
                               delta[0], delta[1] if n > 2 else delta[0])
        d[-1] = self._end_slope(h[-1], h[-2] if n > 2 else h[-1],
                                delta[-1], delta[-2] if n > 2 else delta[-1])
        return [d_i if slope is None else slope for d_i, slope in zip(d, given)]

    @staticmethod
    def _end_slope(h0, h1, delta0, delta1):
        d = ((2 * h0 + h1) * delta0 - h0 * delta1) / (h0 + h1)
        if d * delta0 <= 0:
            return 0.0
        if delta0 * delta1 <= 0 and abs(d) > abs(3 * delta0):
            return 3 * delta0
        return d

    def __call__(self, u):
        xs = self.xs
        if u <= xs[0]:
            return self.ys[0]
        if u >= xs[-1]:
            return self.ys[-1]
        i = bisect.bisect_right(xs, u) - 1
        h = xs[i + 1] - xs[i]
        t = (u - xs[i]) / h
        t2, t3 = t * t, t * t * t
        return ((2 * t3 - 3 * t2 + 1) * self.ys[i] + (t3 - 2 * t2 + t) * h * self.ds[i]
                + (-2 * t3 + 3 * t2) * self.ys[i + 1] + (t3 - t2) * h * self.ds[i + 1])


def _hermite_integrals(t):
    """Integrals from 0 to t of the four cubic Hermite basis functions."""
    t2, t3, t4 = t * t, t ** 3, t ** 4
    return (t - t3 + t4 / 2, t2 / 2 - 2 * t3 / 3 + t4 / 4, t3 - t4 / 2, t4 / 4 - t3 / 3)


class Integrated:
    """y(u) = y0 + the integral of a Hermite slope curve from its first knot to u."""

    def __init__(self, slope, y0=0.0):
        self.slope = slope
        self.totals = [y0]
        for i in range(len(slope.xs) - 1):
            self.totals.append(self.totals[-1] + self._piece(i, 1.0))

    def _piece(self, i, t):
        s = self.slope
        h = s.xs[i + 1] - s.xs[i]
        b00, b10, b01, b11 = _hermite_integrals(t)
        return h * (b00 * s.ys[i] + b10 * h * s.ds[i] + b01 * s.ys[i + 1] + b11 * h * s.ds[i + 1])

    def __call__(self, u):
        xs = self.slope.xs
        if u <= xs[0]:
            return self.totals[0] + (u - xs[0]) * self.slope.ys[0]
        if u >= xs[-1]:
            return self.totals[-1] + (u - xs[-1]) * self.slope.ys[-1]
        i = bisect.bisect_right(xs, u) - 1
        return self.totals[i] + self._piece(i, (u - xs[i]) / (xs[i + 1] - xs[i]))
