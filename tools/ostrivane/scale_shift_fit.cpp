// Robust fit of one uniform scale and one shift between two point lists (exhaustive pair sampling).
#include "ostrivane/scale_shift_fit.hpp"

#include <algorithm>
#include <cmath>

namespace ostrivane {

cv::Mat ScaleShift::matrix() const {
    return (cv::Mat_<double>(2, 3) << s, 0.0, tx, 0.0, s, ty);
}

ScaleShift ScaleShift::fromMatrix(const cv::Mat& matrix) {
    return {matrix.at<double>(0, 0), matrix.at<double>(0, 2), matrix.at<double>(1, 2)};
}

ScaleShift compose(const ScaleShift& outer, const ScaleShift& inner) {
    return {outer.s * inner.s, outer.s * inner.tx + outer.tx, outer.s * inner.ty + outer.ty};
}

ScaleShift inverse(const ScaleShift& mapping) {
    return {1.0 / mapping.s, -mapping.tx / mapping.s, -mapping.ty / mapping.s};
}

ScaleShift fitScaleShift(const Points& target, const Points& source) {
    const double n = static_cast<double>(source.size());
    double sx = 0, sy = 0, q = 0, p = 0, tx = 0, ty = 0;
    for (std::size_t k = 0; k < source.size(); ++k) {
        const cv::Point2f& s = source[k];
        const cv::Point2f& t = target[k];
        sx += s.x;
        sy += s.y;
        q += static_cast<float>(s.x * s.x + s.y * s.y);
        p += static_cast<float>(s.x * t.x + s.y * t.y);
        tx += t.x;
        ty += t.y;
    }
    const double d = n * q - sx * sx - sy * sy;
    ScaleShift fit;
    fit.s = (n * p - sx * tx - sy * ty) / d;
    fit.tx = (-sx * p + ((n * q - sy * sy) / n) * tx + (sx * sy / n) * ty) / d;
    fit.ty = (-sy * p + (sx * sy / n) * tx + ((n * q - sx * sx) / n) * ty) / d;
    return fit;
}

float relativeResidual(const ScaleShift& fit, const cv::Point2f& a, const cv::Point2f& b) {
    // The fit carries current-picture points (b) onto the previous picture (a).
    const double px = fit.s * b.x + fit.tx;
    const double py = fit.s * b.y + fit.ty;
    const double rx = (a.x - px) / px;
    const double ry = (a.y - py) / py;
    return static_cast<float>(std::sqrt(rx * rx + ry * ry));
}

void collectInliers(std::size_t count, std::size_t j, std::size_t i, const ScaleShift& fit, const Points& a,
                    const Points& b, Points& inliersA, Points& inliersB) {
    for (std::size_t k = 0; k < count; ++k) {
        if (k == i || k == j)
            continue;
        if (relativeResidual(fit, a[k], b[k]) < 0.01f) {
            inliersA.push_back(a[k]);
            inliersB.push_back(b[k]);
        }
    }
}

ScoredFit refitAndScore(const Points& sampleA, const Points& sampleB, const Points& inliersA,
                        const Points& inliersB) {
    Points joinedA = sampleA, joinedB = sampleB;
    joinedA.insert(joinedA.end(), inliersA.begin(), inliersA.end());
    joinedB.insert(joinedB.end(), inliersB.begin(), inliersB.end());
    ScoredFit result;
    result.fit = fitScaleShift(joinedA, joinedB);
    std::vector<float> residuals(joinedA.size());
    for (std::size_t k = 0; k < joinedA.size(); ++k)
        residuals[k] = relativeResidual(result.fit, joinedA[k], joinedB[k]);
    std::sort(residuals.begin(), residuals.end());
    const std::size_t kept = std::min<std::size_t>(20, residuals.size());
    for (std::size_t k = 0; k < kept; ++k)
        result.score = static_cast<int>(static_cast<float>(result.score) + residuals[k]);
    return result;
}

namespace {

// The search's fit rests on the inliers of one two-pair sample, whose own error leans it towards
// the pairs near the sample. Refitting on the inliers of the fit itself, until they settle, lets
// every consistent pair count alike.
ScaleShift polish(ScaleShift fit, const Points& a, const Points& b) {
    std::size_t previousCount = 0;
    for (int round = 0; round < 10; ++round) {
        Points inliersA, inliersB;
        collectInliers(a.size(), a.size(), a.size(), fit, a, b, inliersA, inliersB);
        if (inliersA.size() < kMinCorrespondences / 2 || inliersA.size() == previousCount)
            break;
        previousCount = inliersA.size();
        fit = fitScaleShift(inliersA, inliersB);
    }
    return fit;
}

std::optional<ScaleShift> searchScaleShift(const Points& a, const Points& b) {
    const std::size_t n = a.size();
    if (n < kMinCorrespondences)
        return std::nullopt;
    const std::size_t half = (n - 1) / 2;
    double bestScore = 1000.0;
    std::optional<ScaleShift> best;
    Points inliersA, inliersB;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const Points sampleA{a[j], a[i]};
            const Points sampleB{b[j], b[i]};
            const ScaleShift sample = fitScaleShift(sampleA, sampleB);
            inliersA.clear();
            inliersB.clear();
            collectInliers(n - 1, j, i, sample, a, b, inliersA, inliersB);
            if (inliersA.size() <= half)
                continue;
            const ScoredFit scored = refitAndScore(sampleA, sampleB, inliersA, inliersB);
            if (half > 100)
                return scored.score < bestScore ? scored.fit : best;
            if (scored.score < bestScore) {
                bestScore = scored.score;
                best = scored.fit;
            }
        }
    }
    return best;
}

} // namespace

ScaleShift refineScaleShift(const ScaleShift& fit, const Points& a, const Points& b) {
    if (fit.s == 1.0 && fit.tx == 0.0 && fit.ty == 0.0)
        return fit; // nothing was found to refine
    constexpr std::size_t kFewest = 20;
    ScaleShift refined = fit;
    for (const double limit : {3.0, 2.0, 1.2, 0.8, 0.6}) {
        std::vector<std::size_t> kept;
        for (std::size_t k = 0; k < a.size(); ++k) {
            const double dx = a[k].x - (refined.s * b[k].x + refined.tx);
            const double dy = a[k].y - (refined.s * b[k].y + refined.ty);
            if (dx * dx + dy * dy < limit * limit)
                kept.push_back(k);
        }
        if (kept.size() < kFewest)
            break;
        double ax = 0, ay = 0, bx = 0, by = 0;
        for (const std::size_t k : kept) {
            ax += a[k].x;
            ay += a[k].y;
            bx += b[k].x;
            by += b[k].y;
        }
        const double n = static_cast<double>(kept.size());
        ax /= n, ay /= n, bx /= n, by /= n;
        double cross = 0, spread = 0;
        for (const std::size_t k : kept) {
            const double ux = b[k].x - bx, uy = b[k].y - by;
            cross += ux * (a[k].x - ax) + uy * (a[k].y - ay);
            spread += ux * ux + uy * uy;
        }
        if (spread <= 0.0)
            break;
        refined.s = cross / spread;
        refined.tx = ax - refined.s * bx;
        refined.ty = ay - refined.s * by;
    }
    return refined;
}

ScaleShift refineWeightedScaleShift(const ScaleShift& fit, const std::vector<WeightedPair>& pairs) {
    constexpr std::size_t kFewest = 20;
    constexpr double kFarAboveMedian = 9.0; // about three standard deviations of a 2-d error
    if (pairs.size() < kFewest)
        return fit;
    // Centred on the pairs, so that scale and shift are solved apart from each other.
    double cx = 0, cy = 0;
    for (const WeightedPair& pair : pairs) {
        cx += pair.b.x;
        cy += pair.b.y;
    }
    cx /= static_cast<double>(pairs.size());
    cy /= static_cast<double>(pairs.size());
    // No pair weighs more than the median one: a few strong patches do not outweigh the rest.
    std::vector<double> strengths(pairs.size());
    for (std::size_t k = 0; k < pairs.size(); ++k)
        strengths[k] = pairs[k].wxx + pairs[k].wyy;
    std::vector<double> sorted = strengths;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double strongest = sorted[sorted.size() / 2];
    std::vector<double> factors(pairs.size(), 1.0);
    for (std::size_t k = 0; k < pairs.size(); ++k)
        if (strengths[k] > strongest)
            factors[k] = strongest / strengths[k];
    ScaleShift refined = fit;
    std::vector<double> costs(pairs.size());
    for (int round = 0; round < 6; ++round) {
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            const WeightedPair& pair = pairs[k];
            const double rx = pair.a.x - (refined.s * pair.b.x + refined.tx);
            const double ry = pair.a.y - (refined.s * pair.b.y + refined.ty);
            costs[k] = factors[k] * (pair.wxx * rx * rx + 2.0 * pair.wxy * rx * ry + pair.wyy * ry * ry);
        }
        sorted = costs;
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        const double limit = kFarAboveMedian * sorted[sorted.size() / 2];
        // Normal equations of a - (s * (b - c) + u) over p = (s, ux, uy), with u = s * c + t.
        cv::Matx33d normal = cv::Matx33d::zeros();
        cv::Vec3d right(0, 0, 0);
        std::size_t used = 0;
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            if (costs[k] > limit)
                continue;
            ++used;
            const WeightedPair& pair = pairs[k];
            const cv::Matx23d jacobian(pair.b.x - cx, 1.0, 0.0, pair.b.y - cy, 0.0, 1.0);
            const cv::Matx22d weight = factors[k] * cv::Matx22d(pair.wxx, pair.wxy, pair.wxy, pair.wyy);
            const cv::Matx32d weighted = jacobian.t() * weight;
            normal += weighted * jacobian;
            right += weighted * cv::Vec2d(pair.a.x, pair.a.y);
        }
        cv::Vec3d solved;
        if (used < kFewest || !cv::solve(normal, right, solved, cv::DECOMP_CHOLESKY) ||
            !std::isfinite(solved[0]) || !std::isfinite(solved[1]) || !std::isfinite(solved[2]))
            break;
        refined.s = solved[0];
        refined.tx = solved[1] - solved[0] * cx;
        refined.ty = solved[2] - solved[0] * cy;
    }
    return refined;
}

std::optional<ScaleShift> findScaleShift(const Points& a, const Points& b) {
    const std::optional<ScaleShift> found = searchScaleShift(a, b);
    if (!found)
        return std::nullopt;
    return polish(*found, a, b);
}

ScaleShift robustScaleShift(const Points& a, const Points& b) {
    return findScaleShift(a, b).value_or(ScaleShift());
}

} // namespace ostrivane
