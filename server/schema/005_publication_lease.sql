-- When a verifier last took up a request to publish. Taking one up leases it for a minute: no
-- other verifier takes it up (nor counts a try) until then, so the count of tries counts the
-- verifiers that started on it, not the ones that looked at it while another was at work.
ALTER TABLE publication_jobs ADD COLUMN taken_at timestamptz;
