/*
 * Enforces the category tree rules when categories are created, updated and deleted, on top of the
 * repository. Creation and reparenting both go through check_parent. An update applies only the
 * fields it is given and saves the category once at the end, so a refusal part way through saves
 * nothing.
 */
#include "application/commands/transaction_categories/transaction_category_commands.h"

#include "application/errors/errors.h"
#include "domain/services/text_rules.h"

namespace quorvel {
namespace {

std::string category_not_found(int64_t id) { return "Category " + std::to_string(id) + " not found"; }

// A parent must exist and be top-level itself, so that nothing nests deeper than two levels.
void check_parent(ITransactionCategoryRepository& repo, int64_t parent_id) {
    const auto parent = repo.get_by_id(parent_id);
    if (!parent) throw InvalidValueError("Parent category " + std::to_string(parent_id) + " not found");
    if (!parent->is_top_level())
        throw InvalidValueError("Subcategories cannot be nested more than one level deep");
}

}  // namespace

TransactionCategoryDTO CreateTransactionCategoryCommandHandler::handle(
    const CreateTransactionCategoryCommand& c) {
    // Without parent_id the new category is top-level, and no parent check runs.
    if (c.parent_id) check_parent(*repo_, *c.parent_id);
    return {repo_->save(TransactionCategory::create(c.name, c.color, c.description, c.parent_id))};
}

TransactionCategoryDTO UpdateTransactionCategoryCommandHandler::handle(
    const UpdateTransactionCategoryCommand& c) {
    auto category = repo_->get_by_id(c.category_id);
    // An unknown id is an InvalidValueError here too, not a NotFoundError.
    if (!category) throw InvalidValueError(category_not_found(c.category_id));
    if (c.name) {
        // Only emptiness is checked on rename; the length limit belongs to creation.
        std::string name = trim_blanks(*c.name);
        if (name.empty()) throw InvalidValueError("Category name cannot be empty");
        category->name = std::move(name);
    }
    if (c.color) category->color = *c.color;
    if (c.description) category->description = *c.description;
    if (c.parent_id) {
        // kNoParent (-1) clears the parent, so -1 can never be asked for as a real parent.
        if (*c.parent_id == UpdateTransactionCategoryCommand::kNoParent) {
            category->parent_id.reset();
        } else {
            // Either would break the two-level rule: a loop, or grandchildren.
            if (*c.parent_id == c.category_id) throw InvalidValueError("A category cannot be its own parent");
            check_parent(*repo_, *c.parent_id);
            // Scans every category: any child that points at this one blocks the move.
            for (const auto& other : repo_->list_all())
                if (other.parent_id == c.category_id)
                    throw InvalidValueError("A category with subcategories cannot become a subcategory");
            category->parent_id = *c.parent_id;
        }
    }
    // The whole category as loaded is saved, with the fields not given left as they were read.
    return {repo_->save(*category)};
}

void DeleteTransactionCategoryCommandHandler::handle(const DeleteTransactionCategoryCommand& c) {
    // remove reporting false is taken to mean that no category has this id.
    if (!repo_->remove(c.category_id)) throw InvalidValueError(category_not_found(c.category_id));
}

}  // namespace quorvel
