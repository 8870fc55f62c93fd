#include <string>

#include "util/prompts.hpp"
#include "util/text.hpp"
#include "vard5/criteria_table.hpp"

namespace vard5 {

void criteria_table::query_weights() {
    for (int k = 0; k < criteria_count; ++k) {
        criterion& c = records[static_cast<std::size_t>(k)];
        const std::string question = "Weight/sigma of " + std::string(util::significant_part(c.name));
        // A negative weight or a bell of no width would make the total meaningless: the same
        // question again, with the values as they were.
        for (;;) {
            double weight = c.weight;
            double sigma = c.sigma;
            util::askdnum2(question, weight, sigma);
            if (weight >= 0 && sigma > 0) {
                c.weight = weight;
                c.sigma = sigma;
                break;
            }
        }
    }
}

}  // namespace vard5
