#include <algorithm>
#include <cassert>
#include <cstddef>
#include <numeric>
#include <vector>

#include "pipeline_steps.hpp"

namespace vard5 {

namespace {

// New element i is old element order[i].
void gather(std::vector<double>& values, const std::vector<std::size_t>& order) {
    std::vector<double> sorted(values.size());
    for (std::size_t i = 0; i < order.size(); ++i) sorted[i] = values[order[i]];
    values.swap(sorted);
}

// New row i is old row order[i].
void gather_rows(matrix& m, const std::vector<std::size_t>& order) {
    matrix sorted(m.rows(), m.cols());
    for (std::size_t i = 0; i < order.size(); ++i) {
        sorted.row(static_cast<Eigen::Index>(i)) = m.row(static_cast<Eigen::Index>(order[i]));
    }
    m.swap(sorted);
}

}  // namespace

void merge_datasets(vard_data& problem) {
    // The merged weights exist once per set-up of the object: a second merge without a
    // release is a programming error.
    assert(problem.weights.empty() && problem.weighted_kernel_matrix.size() == 0);

    std::size_t n = 0;
    for (const vard_dataset& dataset : problem.datasets) {
        n += static_cast<std::size_t>(dataset.point_count);
    }
    const auto rows = static_cast<Eigen::Index>(n);
    const int columns = std::max(problem.free_point_count(), 0);

    problem.s.assign(n, 0.0);
    problem.j_exp.assign(n, 0.0);
    problem.j_reg.assign(n, 0.0);
    problem.errors.assign(n, 0.0);
    problem.weights.assign(n, 0.0);
    problem.weighted_data.assign(n, 0.0);
    problem.kernel_matrix.resize(rows, columns);
    problem.weighted_kernel_matrix.resize(rows, columns);

    // Stack the datasets in input order.
    std::size_t start = 0;
    for (const vard_dataset& dataset : problem.datasets) {
        const auto count = static_cast<std::size_t>(dataset.point_count);
        const auto offset = static_cast<std::ptrdiff_t>(start);
        const auto copy = [&](const std::vector<double>& from, std::vector<double>& to) {
            std::copy_n(from.begin(), count, to.begin() + offset);
        };
        copy(dataset.s, problem.s);
        copy(dataset.intensity, problem.j_exp);
        copy(dataset.errors, problem.errors);
        copy(dataset.weights, problem.weights);
        copy(dataset.weighted_data, problem.weighted_data);
        const auto block_rows = static_cast<Eigen::Index>(count);
        problem.kernel_matrix.middleRows(static_cast<Eigen::Index>(start), block_rows) =
            dataset.kernel_matrix.topRows(block_rows);
        problem.weighted_kernel_matrix.middleRows(static_cast<Eigen::Index>(start), block_rows) =
            dataset.weighted_kernel_matrix.topRows(block_rows);
        start += count;
    }
    problem.point_count = static_cast<int>(n);

    // One dataset keeps its order; several are put in order of ascending s. Points of equal
    // s all stay, next to each other.
    if (problem.datasets.size() < 2) return;
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return problem.s[a] < problem.s[b]; });
    for (std::vector<double>* array : {&problem.s, &problem.j_exp, &problem.errors,
                                       &problem.weights, &problem.weighted_data}) {
        gather(*array, order);
    }
    gather_rows(problem.kernel_matrix, order);
    gather_rows(problem.weighted_kernel_matrix, order);
}

}  // namespace vard5
