-- How many times a verifier took up a request to publish. A level that kills the verifier that
-- flies it would otherwise be taken up again for ever; after a few tries it is refused.
ALTER TABLE publication_jobs ADD COLUMN attempts integer NOT NULL DEFAULT 0;
