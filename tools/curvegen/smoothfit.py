"""Smooth curves fitted through given points: rising runs whose slope is itself
a smooth curve (so the result is twice differentiable), and curves that rise
and fall, made of such runs between level peaks and dips."""

import bisect
import math

from shaping import Hermite, Integrated


def rising(points, start_slope=None, end_slope=None, start_bend=None, end_bend=None,
           concave=False, knot_count=32):
    """The smoothest rising curve through points [(x0, y0), (x1, y1), ...].

    The slope is a monotone cubic over a dense set of knots (as dense as the
    points are), so the curve is twice differentiable. The slope is fitted so
    that the curve meets every point exactly and, within that, bends as little
    as it can:
    - by default the logarithm of the slope bends least (this keeps the slope
      positive and treats steep and gentle stretches alike);
    - with concave=True the slope only ever falls, and the logarithm of its
      rate of fall bends least: a saturating curve that cannot wiggle.
    start_slope / end_slope fix the slope at an end instead of fitting it;
    start_bend / end_bend fix the slope's own derivative there (0: no
    curvature, for the centre of an odd curve or a join to a straight line)."""
    knots = _knots([x for x, _ in points], knot_count)
    shape = _FallingSlope if concave else _PositiveSlope
    slope = shape(knots, points, start_slope, end_slope)

    def build(z):
        slope_points = list(zip(knots, slope.values(z)))
        if start_bend is not None:
            slope_points[0] += (start_bend,)
        if end_bend is not None:
            slope_points[-1] += (end_bend,)
        return Integrated(Hermite(slope_points), points[0][1])

    def misses(z):
        curve = build(z)
        return [curve(x) - y for x, y in points[1:]] + slope.misses(curve)

    for start in slope.starts(lambda: rising(points, start_slope, end_slope, start_bend,
                                             end_bend, False, knot_count)):
        z = _meet_with_least_bending(misses, slope.bending, slope.offsets, start)
        if z is not None:
            return build(z)
    raise ValueError(f"no smooth rising curve through {points}")


def _knots(xs, count):
    """About count knots, spread evenly within each stretch between points, so
    they are as dense as the points are."""
    per_stretch = max(4, -(-count // (len(xs) - 1)))
    knots = [xs[0]]
    for a, b in zip(xs, xs[1:]):
        knots += [a + (b - a) * i / per_stretch for i in range(1, per_stretch + 1)]
    return knots


def smooth(points, start_slope=None, start_bend=None, end_slope=None):
    """Smooth curve through points that may rise and fall: every point where the
    data turn becomes a peak or dip with zero slope there, and every run between
    turns is a smooth rising or falling curve (see rising). A run whose points
    do not change is flat. start_slope and start_bend apply to the first run,
    end_slope to the last."""
    inner_turns = [i for i in range(1, len(points) - 1)
                   if (points[i][1] - points[i - 1][1]) * (points[i + 1][1] - points[i][1]) <= 0]
    turns = [0] + inner_turns + [len(points) - 1]
    pieces = []
    for first, last in zip(turns, turns[1:]):
        run = points[first:last + 1]
        direction = 1 if run[-1][1] >= run[0][1] else -1
        if run[-1][1] == run[0][1] and all(y == run[0][1] for _, y in run):
            pieces.append((run[0][0], lambda u, level=run[0][1]: level))
            continue
        if len(run) == 2 and 0 < first and last < len(points) - 1:
            # Between two turns with nothing in between the least bending is the
            # plain cubic with level ends.
            pieces.append((run[0][0], Hermite([run[0] + (0,), run[1] + (0,)])))
            continue
        fit = _run([(x, direction * y) for x, y in run],
                   start_slope=0 if first > 0 else start_slope,
                   end_slope=0 if last < len(points) - 1 else end_slope,
                   start_bend=start_bend if first == 0 else None)
        pieces.append((run[0][0], lambda u, fit=fit, direction=direction: direction * fit(u)))
    starts = [x for x, _ in pieces]

    def curve(u):
        return pieces[max(bisect.bisect_right(starts, u) - 1, 0)][1](u)
    return curve


def _run(points, start_slope, end_slope, start_bend):
    """A rising run of smooth. One that leaves the centre of an odd curve
    (start_bend 0) is steepest there if the points allow: concave, like a sine
    leaving its zero, rather than with a soft shoulder at the origin."""
    if start_bend == 0:
        try:
            return rising(points, start_slope, end_slope, start_bend, concave=True)
        except ValueError:
            pass
    return rising(points, start_slope, end_slope, start_bend)


class _PositiveSlope:
    """Slope parameters: the logarithm of the slope at each free knot. An end
    whose slope is fixed at 0 (a peak or dip) is built in: the slope carries a
    factor that vanishes linearly there, so the extremum is round. An end fixed
    at another slope takes part in the bending like any other knot."""

    def __init__(self, knots, points, start_slope, end_slope):
        x0, x_end = knots[0], knots[-1]
        span = x_end - x0
        self.start, self.end = start_slope, end_slope
        first = 0 if start_slope is None else 1
        last = len(knots) if end_slope is None else len(knots) - 1
        self.weights = [((x - x0) / span if start_slope == 0 else 1.0)
                        * ((x_end - x) / span if end_slope == 0 else 1.0)
                        for x in knots[first:last]]
        self.size = last - first
        fixed_start = [math.log(start_slope)] if start_slope else []
        fixed_end = [math.log(end_slope)] if end_slope else []
        rows = _second_differences(knots[first - len(fixed_start):last + len(fixed_end)])
        self.bending = [row[len(fixed_start):len(row) - len(fixed_end)] for row in rows]
        self.offsets = [sum(c * v for c, v in zip(row[:len(fixed_start)], fixed_start))
                        + sum(c * v for c, v in zip(row[len(row) - len(fixed_end):], fixed_end))
                        for row in rows]
        mean = (points[-1][1] - points[0][1]) / span
        self.flat_guess = [math.log(mean * len(self.weights) / sum(self.weights))] * self.size
        # The slope of the monotone cubic through the points is usually close.
        through = Hermite(points)

        def slope_of_through(x):
            a, b = max(x - 1e-6 * span, x0), min(x + 1e-6 * span, x_end)
            return max((through(b) - through(a)) / (b - a), 1e-3 * mean)
        self.close_guess = [math.log(slope_of_through(x) / w)
                            for x, w in zip(knots[first:last], self.weights)]

    def values(self, z):
        return (([] if self.start is None else [self.start])
                + [w * math.exp(v) for w, v in zip(self.weights, z)]
                + ([] if self.end is None else [self.end]))

    def misses(self, curve):
        return []

    def starts(self, free_fit):
        yield self.close_guess
        yield self.flat_guess


class _FallingSlope:
    """Slope parameters: the logarithm of the slope's fall per unit length on
    each knot interval, then (unless fixed) the logarithm of the end slope."""

    def __init__(self, knots, points, start_slope, end_slope):
        self.widths = [b - a for a, b in zip(knots, knots[1:])]
        self.start_slope, self.end_slope = start_slope, end_slope
        self.size = len(self.widths) + (1 if end_slope is None else 0)
        places = [(a + b) / 2 for a, b in zip(knots, knots[1:])]
        self.bending = [row + [0.0] * (self.size - len(row)) for row in _second_differences(places)]
        self.offsets = [0.0] * len(self.bending)
        self.mean = (points[-1][1] - points[0][1]) / (knots[-1] - knots[0])

    def values(self, z):
        slopes = [self.end_slope if self.end_slope is not None else math.exp(z[-1])]
        for rate, width in zip(reversed(z[:len(self.widths)]), reversed(self.widths)):
            slopes.append(slopes[-1] + math.exp(rate) * width)
        return slopes[::-1]

    def misses(self, curve):
        return [] if self.start_slope is None else [curve.slope.ys[0] - self.start_slope]

    def starts(self, free_fit):
        end = [] if self.end_slope is not None else [math.log(self.mean / 2)]
        span = sum(self.widths)
        for fall in (self.mean / span, self.mean / (len(self.widths) * self.widths[-1])):
            yield [math.log(fall)] * len(self.widths) + end
        # Otherwise from the freely fitted slope, made to fall everywhere.
        guide = free_fit().slope.ys
        falls = [max(a - b, 1e-3 * abs(a)) / w for a, b, w in zip(guide, guide[1:], self.widths)]
        end = [] if self.end_slope is not None else [math.log(max(guide[-1], 1e-6))]
        yield [math.log(f) for f in falls] + end


def _meet_with_least_bending(misses, bending, offsets, z):
    """Gauss-Newton on misses(z) = 0 whose steps keep |bending . z + offsets|
    least (the bending is linear in z, so each step solves the linearised
    problem exactly). Returns None when it stalls."""
    normal = [[sum(row[p] * row[q] for row in bending) for q in range(len(z))]
              for p in range(len(z))]
    pull = [sum(row[p] * o for row, o in zip(bending, offsets)) for p in range(len(z))]

    def worst(z):
        try:
            return max(abs(v) for v in misses(z))
        except OverflowError:
            return math.inf

    for _ in range(100):
        c = misses(z)
        now = max(abs(v) for v in c)
        if now < 1e-10:
            return z
        jacobian = []
        for j in range(len(z)):
            nudged = z[:]
            nudged[j] += 1e-7
            jacobian.append([(v - c[i]) / 1e-7 for i, v in enumerate(misses(nudged))])
        step = _least_bending_step(normal, pull, jacobian, z, c)
        scale = min(1.0, 3.0 / max(abs(v) for v in step))
        while worst([a + scale * b for a, b in zip(z, step)]) >= now:
            scale /= 2
            if scale < 1e-6:
                return z if now < 1e-7 else None
        z = [a + scale * b for a, b in zip(z, step)]
    return None


def _second_differences(xs):
    """Rows of the operator that gives the second derivative at interior knots,
    weighted so that the sum of squares approximates its integral."""
    rows = []
    for i in range(1, len(xs) - 1):
        h0, h1 = xs[i] - xs[i - 1], xs[i + 1] - xs[i]
        weight = math.sqrt((h0 + h1) / 2)
        row = [0.0] * len(xs)
        row[i - 1] = weight * 2 / (h0 * (h0 + h1))
        row[i] = -weight * 2 / (h0 * h1)
        row[i + 1] = weight * 2 / (h1 * (h0 + h1))
        rows.append(row)
    return rows


def _least_bending_step(normal, pull, jacobian, z, misses):
    """Step that removes the linearised misses while bending least, for the
    bending |D z + b|^2 with N = D^T D and pull = D^T b:
    [[N, J^T], [J, 0]] [step, multipliers] = [-N z - pull, -misses]."""
    n, m = len(z), len(misses)
    # A faint ridge settles the directions the bending cannot see (straight lines in z).
    ridge = 1e-10 * max(normal[p][p] for p in range(n)) + 1e-12
    matrix = [[0.0] * (n + m) for _ in range(n + m)]
    rhs = [0.0] * (n + m)
    for p in range(n):
        for q in range(n):
            matrix[p][q] = normal[p][q] + (ridge if p == q else 0.0)
        rhs[p] = -sum(normal[p][q] * z[q] for q in range(n)) - pull[p]
        for i in range(m):
            matrix[p][n + i] = jacobian[p][i]
            matrix[n + i][p] = jacobian[p][i]
    for i in range(m):
        rhs[n + i] = -misses[i]
    return _solve(matrix, rhs)[:n]


def _solve(matrix, rhs):
    n = len(rhs)
    a = [row[:] + [r] for row, r in zip(matrix, rhs)]
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(a[r][col]))
        a[col], a[pivot] = a[pivot], a[col]
        for r in range(col + 1, n):
            factor = a[r][col] / a[col][col]
            for c in range(col, n + 1):
                a[r][c] -= factor * a[col][c]
    x = [0.0] * n
    for r in reversed(range(n)):
        x[r] = (a[r][n] - sum(a[r][c] * x[c] for c in range(r + 1, n))) / a[r][r]
    return x
