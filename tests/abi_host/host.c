/* Drives the core as the shell does, through the public header and the
 * shared library only: open, dispatch, drain, the fixed answers, close.
 * Every buffer received is freed; any mismatch exits non-zero. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "qm_zudadava.h"

static int failures = 0;

static void check(int ok, const char *what) {
  if (!ok) {
    fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

/* Checks the status and, when `expected` is given, the exact bytes; when
 * `contains` is given, that the answer holds it. Frees the buffer. */
static void expect(int32_t status, uint8_t *out, size_t len, int32_t want_status, const char *expected,
                   const char *contains, const char *what) {
  char *text = malloc(len + 1);
  if (text == NULL) exit(2);
  if (len != 0) memcpy(text, out, len);
  text[len] = '\0';
  if (status != want_status) fprintf(stderr, "%s: status %d, answer %s\n", what, (int)status, text);
  check(status == want_status, what);
  if (expected != NULL) {
    if (strcmp(text, expected) != 0) fprintf(stderr, "%s: got %s\n", what, text);
    check(len == strlen(expected) && strcmp(text, expected) == 0, what);
  }
  if (contains != NULL) {
    if (strstr(text, contains) == NULL) fprintf(stderr, "%s: %s lacks %s\n", what, text, contains);
    check(strstr(text, contains) != NULL, what);
  }
  free(text);
  qm_zudadava_buffer_free(out, len);
}

static const char ENVELOPE[] =
    "{\"base_revision\":0,\"command\":{\"title\":\"Host\",\"type\":\"set_title\"},\"command_id\":\"host-1\","
    "\"document_id\":\"untitled\",\"mode\":\"apply\",\"provenance\":{\"origin\":\"user_confirmed\","
    "\"source_digest\":\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\"},"
    "\"schema_version\":\"1.0.0\"}";

int main(void) {
  uint8_t *out = NULL;
  size_t len = 0;
  int32_t status;
  QmZudadavaHandle *handle;
  uint64_t generation;
  char *text;

  check(qm_zudadava_abi_version() == 1, "abi version");
  handle = qm_zudadava_open();
  check(handle != NULL, "open with the product directory");
  if (handle == NULL) return 1;
  generation = qm_zudadava_content_generation(handle);
  check(generation > 0, "fresh generation");

  status = qm_zudadava_dispatch(NULL, (const uint8_t *)ENVELOPE, strlen(ENVELOPE), &out, &len);
  expect(status, out, len, 1, "{\"ok\":false,\"error\":\"null handle\"}", NULL, "null handle");
  status = qm_zudadava_dispatch(handle, NULL, 3, &out, &len);
  expect(status, out, len, 1, "{\"error\":\"null buffer\",\"ok\":false}", NULL, "null buffer");

  status = qm_zudadava_dispatch(handle, (const uint8_t *)ENVELOPE, strlen(ENVELOPE), &out, &len);
  expect(status, out, len, 0, NULL, "\"status\":\"applied\"", "set_title applied");
  check(qm_zudadava_content_generation(handle) > generation, "dispatch takes a fresh generation");

  status = qm_zudadava_events_drain(handle, 0, &out, &len);
  expect(status, out, len, 0, NULL, "\"kind\":\"document_changed\"", "drain after the edit");
  status = qm_zudadava_events_drain(handle, 1, &out, &len);
  expect(status, out, len, 0, "{\"events\":[]}", NULL, "drain after the last event");

  status = qm_zudadava_dispatch_commit(handle, &out, &len);
  expect(status, out, len, 1,
         "{\"errors\":[{\"code\":\"no_commit_owed\",\"message\":\"no published dispatch awaits its commit\"}],"
         "\"ok\":false}",
         NULL, "nothing owed");

  check(qm_zudadava_audition_arm(handle) == 0, "arm");
  status = qm_zudadava_audition_wait(handle, 0, &out, &len);
  expect(status, out, len, 0, "{\"audition\":null,\"ok\":true}", NULL, "wait disarms");

  status = qm_zudadava_load_slice(handle, (const uint8_t *)"\xc3", 1, &out, &len);
  expect(status, out, len, 1, "{\"errors\":[{\"code\":\"schema_invalid\",\"message\":\"utf8\"}],\"ok\":false}", NULL,
         "slice not utf8");
  status = qm_zudadava_load_slice(handle, (const uint8_t *)"[]", 2, NULL, &len);
  check(status == 1 && len > 0, "slice refused with the pointer slot left out");

  status = qm_zudadava_snapshot(handle, &out, &len);
  expect(status, out, len, 1,
         "{\"errors\":[{\"code\":\"unsupported_command\",\"message\":\"qm_zudadava_snapshot is not built yet\"}],"
         "\"ok\":false}",
         NULL, "snapshot not built");

  status = qm_zudadava_declared_command_types(&out, &len);
  expect(status, out, len, 0, NULL, "\"restore_scoped_version\"]}", "declared types");

  text = qm_export_mei_json("{}");
  check(text != NULL && strcmp(text, "{\"error\":\"qm_export_mei_json is not built yet\",\"ok\":false}") == 0,
        "C-string refusal");
  qm_free_string(text);

  qm_zudadava_close(handle);
  qm_zudadava_close(NULL);
  if (failures == 0) printf("abi host: all checks passed\n");
  return failures == 0 ? 0 : 1;
}
