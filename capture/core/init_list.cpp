#include "core/init_list.h"

#include <iostream>

TInitList::~TInitList() { Finalize(); }

void TInitList::Add(std::string name, TStep initialize, TStep finalize) {
    steps_.push_back({std::move(name), std::move(initialize), std::move(finalize)});
}

bool TInitList::Run() {
    failure_.clear();
    for (; ran_ < steps_.size(); ++ran_) {
        try {
            steps_[ran_].initialize();
            continue;
        } catch (const std::exception& error) {
            failure_ = "Start-up step \"" + steps_[ran_].name + "\" failed: " + error.what();
        } catch (...) {
            failure_ = "Start-up step \"" + steps_[ran_].name + "\" failed";
        }
        std::cerr << "Kavenda: " << failure_ << std::endl;
        Finalize();
        return false;
    }
    return true;
}

void TInitList::Finalize() {
    while (ran_ > 0) {
        --ran_;
        if (steps_[ran_].finalize) {
            try {
                steps_[ran_].finalize();
            } catch (const std::exception& error) {
                std::cerr << "Kavenda: finalising \"" << steps_[ran_].name << "\" failed: " << error.what()
                          << std::endl;
            } catch (...) {
                std::cerr << "Kavenda: finalising \"" << steps_[ran_].name << "\" failed" << std::endl;
            }
        }
    }
}
