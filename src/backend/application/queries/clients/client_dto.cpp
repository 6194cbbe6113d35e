/*
 * Writes one client as a JSON object through a JsonWriter, with the same members and values that
 * ClientDTO::to_dict() puts in its tree, so the streamed list text and the tree form agree. The
 * custom fields go in as a nested object, with repeated keys settled the way assignment into a
 * json object settles them, and is_active comes last.
 */
#include "application/queries/clients/client_dto.h"

namespace quorvel {

void write_client_json(JsonWriter& out, const Client& client, bool is_active) {
    out.begin_object()
        .member("id", client.id)
        .member("name", client.name)
        .member("description", client.description)
        .member("address", client.address)
        .member("country", client.country)
        .member("state", client.state)
        .member("county", client.county)
        .member("region", client.region)
        .member("city", client.city)
        .member("contact_person", client.contact_person)
        .member("email", client.email)
        .member("phone", client.phone)
        .member("hourly_rate", client.hourly_rate)
        .member("currency", client.currency)
        .member("payment_due_days", client.payment_due_days)
        .member("notes", client.notes)
        .member("background_color", client.background_color)
        .member("accent_color", client.accent_color);
    out.key("custom_fields").begin_object();
    const auto& fields = client.custom_fields;
    for (size_t i = 0; i < fields.size(); ++i) {
        // As in the tree: a repeated key keeps its first place and takes its last value.
        bool repeated = false;
        // The scan looks back only at earlier entries; a key already seen was written at its first
        // position, so this entry is skipped. For example, [("a","1"),("b","2"),("a","3")] writes
        // a:"3", b:"2".
        for (size_t j = 0; j < i && !repeated; ++j) repeated = fields[j].first == fields[i].first;
        if (repeated) continue;
        // The value starts as this entry's own, and each later entry with the same key replaces
        // it, so the last value wins.
        const std::string* value = &fields[i].second;
        for (size_t j = i + 1; j < fields.size(); ++j)
            if (fields[j].first == fields[i].first) value = &fields[j].second;
        out.member(fields[i].first, *value);
    }
    // The first end_object closes custom_fields. is_active then goes into the client object, and
    // the second end_object closes the client.
    out.end_object().member("is_active", is_active).end_object();
}

}  // namespace quorvel
